@echo off
rem Builds sample-host.exe beside velkora-9.dll with Qt 4.8.7's official MinGW build (GCC 4.8.2).
rem Run it from this package's folder in the "Qt 4.8.7 Command Prompt", which puts
rem its g++ and qmake on the PATH:   sample\build.cmd
rem Then "sample-host.exe job.bin" writes the sample's text and picture job into job.bin,
rem the bytes a printer takes as they are ("copy /b job.bin COM3").
setlocal
if not defined QTDIR for /f "delims=" %%p in ('qmake -query QT_INSTALL_PREFIX') do set "QTDIR=%%p"
if not defined QTDIR (
  echo sample\build.cmd: set QTDIR to your Qt 4.8 MinGW 32-bit folder, such as C:\Qt\4.8.7
  exit /b 2
)
g++ -std=c++11 -O2 -I. -I"%QTDIR%\include" sample\sample-host.cpp -o sample-host.exe -L"%QTDIR%\lib" -lQtGui4 -lQtCore4
