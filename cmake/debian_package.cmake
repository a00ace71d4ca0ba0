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
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# Stripped as Debian strips programs: the compiler's notes go as well.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/nimbral\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The package's documents: the licence in Debian's machine-readable copyright
# format, made from LICENSE so the terms are written once, and the changelog.
set(docDir ${CMAKE_INSTALL_DATADIR}/doc/nimbral)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licenseText)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licenseText}")
set(copyrightHolders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" permission "${licenseText}")
string(REGEX REPLACE "\n+$" "" permission "${permission}")
string(REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REPLACE "\n" "\n " permission " ${permission}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Nimbral
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${copyrightHolders}
License: Expat

License: Expat
${permission}
")
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${docDir})

# The changelog's newest entry names the version being packaged.
set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
file(STRINGS ${changelog} newestEntry LIMIT_COUNT 1)
if(NOT newestEntry MATCHES "^nimbral \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${changelog} starts with \"${newestEntry}\"; "
          "its newest entry must be for version ${PROJECT_VERSION}")
endif()
install_gzipped(${changelog} ${docDir})

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# Where the daemon's own savers are filed.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are read off the libraries the program links against, so
# they follow the build machine's library versions without being kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a GL driver the program starts but draws nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# The hosts that run it as the desktop's screen saver: the daemon (its settings
# list Nimbral), MATE's screen saver and the screen locker.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, mate-screensaver, xsecurelock")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://nimbral.org/")
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/ar-member-modes.cmake)

include(CPack)
