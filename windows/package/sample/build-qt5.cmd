@echo off
rem Builds sample-host.exe beside velkora-9.dll with Qt 5.15's official MinGW 8.1.0 32-bit build.
rem Run it from this package's folder in the "Qt 5.15.2 (MinGW 8.1.0 32-bit)" prompt, which puts
rem its g++ and qmake on the PATH:   sample\build.cmd
rem Then "sample-host.exe job.bin" writes the sample's text and picture job into job.bin,
rem the bytes a printer takes as they are ("copy /b job.bin COM3").
setlocal
if not defined QTDIR for /f "delims=" %%p in ('qmake -query QT_INSTALL_PREFIX') do set "QTDIR=%%p"
if not defined QTDIR (
  echo sample\build.cmd: set QTDIR to your Qt 5.15 MinGW 32-bit folder, such as C:\Qt\5.15.2\mingw81_32
  exit /b 2
)
g++ -std=c++11 -O2 -I. -I"%QTDIR%\include" sample\sample-host.cpp -o sample-host.exe -L"%QTDIR%\lib" -lQt5Gui -lQt5Core
