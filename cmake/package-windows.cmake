# The Windows release: Install.exe, glut32.dll, a plain-text read-me and the
# licences of both, as texts with CRLF line ends, zipped by CPack.
set(NIMBRAL_GLUT32_DLL "" CACHE FILEPATH "glut32.dll to ship beside Install.exe")
set(NIMBRAL_GLUT32_NOTICE "" CACHE FILEPATH "freeglut's copyright and permission notice, shipped with glut32.dll")

# Notepad of older Windows shows a text with bare line feeds as one line.
#   install_crlf_text(SOURCE NAME) installs SOURCE as NAME with CRLF line ends
function(install_crlf_text source name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${PROJECT_BINARY_DIR}/${name}" "${text}")
  install(FILES "${PROJECT_BINARY_DIR}/${name}" DESTINATION .)
endfunction()

install(TARGETS nimbral RUNTIME DESTINATION .)
install_crlf_text(${PROJECT_SOURCE_DIR}/LICENSE License.txt)
if(NIMBRAL_GLUT32_DLL)
  # freeglut's licence asks for its notice beside every copy of the library.
  if(NOT EXISTS "${NIMBRAL_GLUT32_NOTICE}")
    message(FATAL_ERROR "glut32.dll is shipped only with freeglut's notice: "
            "NIMBRAL_GLUT32_NOTICE names no file (\"${NIMBRAL_GLUT32_NOTICE}\")")
  endif()
  install(FILES ${NIMBRAL_GLUT32_DLL} DESTINATION .)
  install_crlf_text(${NIMBRAL_GLUT32_NOTICE} License-freeglut.txt)
endif()

configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${PROJECT_BINARY_DIR}/readme-lf.txt @ONLY)
install_crlf_text(${PROJECT_BINARY_DIR}/readme-lf.txt ReadMe.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Nimbral)
set(CPACK_PACKAGE_VENDOR "The Nimbral developers")
set(CPACK_PACKAGE_FILE_NAME "Nimbral-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
