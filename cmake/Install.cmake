# What `cmake --install` and the .deb put into the prefix: the module, velkora-print,
# the public header and the CMake package a host finds with find_package(velkora9).
# Included after the product's folders, so it names their targets.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The module is loaded by path, never linked with -l, so it stays out of the linker's
# search path in a folder of its own, as Debian keeps a program's private modules.
set(VELKORA9_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/velkora-9)
set(VELKORA9_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velkora9)

install(TARGETS velkora-9 LIBRARY DESTINATION ${VELKORA9_MODULE_DIR})
install(FILES plugin/include/velkora9.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The tools and the package exist for the Qt 5 build on Linux only.
if(WIN32 OR NOT VELKORA_QT STREQUAL "5")
  return()
endif()

install(TARGETS velkora-print RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Installed, velkora-print finds the module by its place relative to the executable,
# after looking beside it as in the build tree.
file(RELATIVE_PATH velkoraModuleDirFromPrint ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/velkora-9)
target_compile_definitions(velkora-plugin-loader PRIVATE
  VELKORA_PLUGIN_INSTALLED_PATH="${velkoraModuleDirFromPrint}/$<TARGET_FILE_NAME:velkora-9>")

# The printer application and the systemd unit that runs it as a service.
if(TARGET velkora-printer-app)
  install(TARGETS velkora-printer-app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The unit names the program by the prefix it is installed under (cmake --install
  # --prefix, the .deb's /usr), which is known only then.
  set(unit ${PROJECT_BINARY_DIR}/install/velkora-printer-app.service)
  install(CODE "
    set(VELKORA_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(VELKORA_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/printer-app/velkora-printer-app.service.in\" \"${unit}\" @ONLY)")
  set(VELKORA_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING "Where the systemd unit is installed, under the prefix")
  install(FILES ${unit} DESTINATION ${VELKORA_SYSTEMD_UNIT_DIR})
  install(FILES docs/printer-app.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set_target_properties(velkora-9-header PROPERTIES EXPORT_NAME headers)
install(TARGETS velkora-9-header EXPORT velkora9Targets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT velkora9Targets NAMESPACE velkora9:: DESTINATION ${VELKORA9_PACKAGE_DIR})

set(VELKORA9_MODULE_PATH ${VELKORA9_MODULE_DIR}/velkora-9${CMAKE_SHARED_MODULE_SUFFIX})
configure_package_config_file(cmake/velkora9Config.cmake.in ${PROJECT_BINARY_DIR}/velkora9Config.cmake
  INSTALL_DESTINATION ${VELKORA9_PACKAGE_DIR}
  PATH_VARS VELKORA9_MODULE_PATH)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velkora9ConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velkora9Config.cmake ${PROJECT_BINARY_DIR}/velkora9ConfigVersion.cmake
  DESTINATION ${VELKORA9_PACKAGE_DIR})

# cpack in the build folder makes the .deb of the same install, for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkora-9)
set(CPACK_PACKAGE_VENDOR "The velkora-9 developers")
set(CPACK_PACKAGE_CONTACT "The velkora-9 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "velkora-9 receipt printer plug-in and velkora-print")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The Qt plug-in module a point-of-sale host loads to print on the velkora-9 receipt printer,
its public header and CMake package, and velkora-print, a command-line host that prints text
and pictures through it to a file, a device, a serial port or a network printer.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# What the programs link directly (Qt, CUPS and its raster library for the filter,
# what the printer application's own PAPPL links, libpng for the pictures and drawings) and the CJK font the preview draws text in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt5core5a (>= 5.15), libqt5gui5 (>= 5.15), libqt5network5 (>= 5.15), libqt5serialport5 (>= 5.15), libcups2, libcupsimage2, libavahi-client3, libgnutls30, libjpeg62-turbo, libusb-1.0-0, libpam0g, libpng16-16, fonts-wqy-microhei")
# PDF jobs of the printer application are drawn by pdftoppm.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-utils")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The package carries no debugging symbols; a build folder has them.
set(CPACK_STRIP_FILES ON)
include(CPack)
