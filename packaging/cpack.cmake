# The Debian package: one package "quelvan" with both programs, installed
# under /usr. dpkg-shlibdeps finds the shared libraries the programs link
# (Qt 6 Widgets, Gui and Core, the C and C++ run-time libraries); the rest is
# what they load at run time and no link step shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quelvan)
set(CPACK_PACKAGE_CONTACT ${QUELVAN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "duct length calculator for bass-reflex loudspeaker boxes")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "From the inner volume of a bass-reflex enclosure (litres), the opening area\n"
    "of its duct (square centimetres) and the wanted tuning frequency (hertz),\n"
    "Quelvan computes how long the duct must be, in centimetres, by the\n"
    "Helmholtz resonator relation with an end correction. Every quantity is\n"
    "kept as a six-byte real and computed in 80-bit extended precision, so the\n"
    "same entries always give the same 15-digit result.\n"
    "\n"
    "The package holds the window program, quelvan, with Japanese captions, and\n"
    "the same calculation on the command line, quelvan-calc, with a batch mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quelvan_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUELVAN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET quelvan)
  # fonts-mona: the Japanese Gothic face at the window's design metrics.
  # qt6-qpa-plugins: the X11 and Wayland platform plug-ins; without one the
  # window cannot open (Qt's libraries only recommend it).
  # hicolor-icon-theme: the theme the icons are installed into; with no icon
  # theme at all, the toolkit's icon lookups for each new dialog keep a
  # little memory per error box.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-mona, qt6-qpa-plugins, hicolor-icon-theme")
endif()

include(CPack)
