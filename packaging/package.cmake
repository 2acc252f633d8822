# `cpack -G DEB` in the build folder: one Debian package of the four programs, their data folder,
# desktop entries, icons, AppStream metadata and manual pages. Depends comes from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sw48260)
set(CPACK_PACKAGE_VENDOR "Vexlor")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "SW48260 maintainers <sw48260@vexlor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator and updaters for the CANopen / Ethernet converter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# CPack puts the summary before this text and indents every line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "SW48260 keeps named configurations of the converter, compiles them into
the images the device loads and updates the device over a serial port
(Ser_48260_Update) or over Ethernet (TCP_48260_Update). devsim simulates
the converter's boot loader for rehearsing an update without a device.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared libraries do not name the plugin that puts a window on the screen.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
