@echo off
rem Opened by the Start-menu entry: velkora-print on this console's PATH only.
set "PATH=%~dp0;%PATH%"
cd /d "%USERPROFILE%"
echo velkora-print @VERSION@: type velkora-print --help
