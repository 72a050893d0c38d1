# The Debian package, built by CPack from the install rules (`make deb`). Its dependencies come
# from the shared libraries the program links, through dpkg-shlibdeps, as Debian's own packages
# get theirs.
if(EMSCRIPTEN)
  return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "crumple")
set(CPACK_PACKAGE_VENDOR "Crumple")
set(CPACK_PACKAGE_CONTACT "Crumple developers <crumple@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena car-combat game")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick a car in the garage, buy more with coins and paint them, then drive into an arena
against computer-driven cars. Cars ram each other; hard impacts cost health and dent the body
where they land; burning cars drop out; the last car running wins.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "crumple")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CRUMPLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens EGL and GL, and Mesa its drivers, only when the program draws: no shared
# library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1, libgl1-mesa-dri")
include(CPack)
