# The Debian package of the installed programs and manual pages.
set(CPACK_PACKAGE_NAME plg-converters)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "PLG converters project")
set(CPACK_PACKAGE_CONTACT "${PLG_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converters from old 3D object text formats to PLG")
# Lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Five command-line converters that turn 3D Studio ASCII scenes (kestrio),
OFF objects (marvolt), SRF surfaces (tuvara), SHD objects (brenlo) and
Movie.BYU objects (wickam) into PLG polygon objects; a welder that merges
the close vertices of PLG objects (jointex); a viewer that reports on PLG
files, finds what is wrong with them and draws them (plgview); and a filter
that turns PLG objects to face outward and reduces them to a polygon budget
(plgfit).")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The library dependencies come from dpkg-shlibdeps where it exists.
find_program(PLG_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PLG_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libstdc++6 (>= 12), libpng16-16 (>= 1.6.2), libmeshoptimizer2d (>= 0.18)")
endif()
include(CPack)
