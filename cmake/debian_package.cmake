# `cpack` in the build folder turns the install rules into a Debian package, so
# the package holds exactly what `cmake --install` puts in place.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbral)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nimbral developers")
set(CPACK_PACKAGE_CONTACT "Nimbral developers <bugs@nimbral.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "particle screen saver with fading trails")
set(CPACK_PACKAGE_DESCRIPTION
    "A cloud of 500 point masses, scattered over a sphere, pull on one another in
three dimensions and fall together, swing through and fly apart. Each mass is
a soft dot coloured by its mass and motion, and every moving dot leaves a
fading trail. Runs in a window, or over the whole screen as a screen saver.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are read off the libraries the program links against, so
# they follow the build machine's library versions without being kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a GL driver the program starts but draws nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# The daemon that runs it as the desktop's screen saver; its settings list Nimbral.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")

include(CPack)
