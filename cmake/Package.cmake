# `cpack -G DEB` (scripts/package.sh): a Debian package of the installed tree under /usr. Its
# dependencies are computed by dpkg-shlibdeps from the libraries the game links; only what it
# reads rather than links is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hollow-shift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hollow Shift team")
set(CPACK_PACKAGE_CONTACT "The Hollow Shift team <team@hollowshift.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short first-person horror story game")
set(CPACK_PACKAGE_DESCRIPTION
    "You order a burger at the counter of a late-night fast-food restaurant, sit while you are\n"
    "watched and the fish in the tank dies, and leave through the back door into warehouses\n"
    "where something leaps, something hunts, and a captive waits to be freed. Played with\n"
    "keyboard and mouse, a game controller or touch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text on screen is drawn in DejaVu Sans (a built-in font is the poor fallback).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Without a GPU driver of its own the machine draws with Mesa.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
