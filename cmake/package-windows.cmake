# The Windows release: Install.exe, glut32.dll and a plain-text read-me with
# CRLF line ends, zipped by CPack.
set(NIMBRAL_GLUT32_DLL "" CACHE FILEPATH "glut32.dll to ship beside Install.exe")

install(TARGETS nimbral RUNTIME DESTINATION .)
if(NIMBRAL_GLUT32_DLL)
  install(FILES ${NIMBRAL_GLUT32_DLL} DESTINATION .)
endif()

# Notepad of older Windows shows a text with bare line feeds as one line.
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${PROJECT_BINARY_DIR}/readme-lf.txt @ONLY)
file(READ ${PROJECT_BINARY_DIR}/readme-lf.txt readmeText)
string(REPLACE "\n" "\r\n" readmeText "${readmeText}")
file(WRITE ${PROJECT_BINARY_DIR}/ReadMe.txt "${readmeText}")
install(FILES ${PROJECT_BINARY_DIR}/ReadMe.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Nimbral)
set(CPACK_PACKAGE_VENDOR "The Nimbral developers")
set(CPACK_PACKAGE_FILE_NAME "Nimbral-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
