# Chooses the Qt line and names its targets velkora::QtCore and velkora::QtGui,
# so the rest of the build does not care which line it got.
if(VELKORA_QT STREQUAL "4")
  find_package(Qt4 4.8 REQUIRED QtCore QtGui)
  add_library(velkora::QtCore ALIAS Qt4::QtCore)
  add_library(velkora::QtGui ALIAS Qt4::QtGui)
elseif(VELKORA_QT STREQUAL "5")
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui)
  add_library(velkora::QtCore ALIAS Qt5::Core)
  add_library(velkora::QtGui ALIAS Qt5::Gui)
else()
  message(FATAL_ERROR "VELKORA_QT must be 4 or 5, not '${VELKORA_QT}'")
endif()
