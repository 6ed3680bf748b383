# Cross-builds for 32-bit Windows with Debian's MinGW-w64 (its default win32 thread model)
# against the Qt that toolkit/build-qt5-windows.sh or toolkit/build-qt4.sh installs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(VELKORA_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VELKORA_MINGW}-gcc)
set(CMAKE_CXX_COMPILER ${VELKORA_MINGW}-g++)
set(CMAKE_RC_COMPILER ${VELKORA_MINGW}-windres)

# The toolkit's libpng and Qt's CMake packages (QtNetwork and QtSerialPort among them) are
# found under VELKORA_QT_WINDOWS, zlib under MinGW's own root.
if(DEFINED ENV{VELKORA_CACHE})
  set(velkora_cache $ENV{VELKORA_CACHE})
else()
  set(velkora_cache /var/cache/velkora-9)
endif()
set(VELKORA_QT_WINDOWS ${velkora_cache}/qt-5.15-i686 CACHE PATH "Qt built for 32-bit Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${VELKORA_MINGW} ${VELKORA_QT_WINDOWS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
