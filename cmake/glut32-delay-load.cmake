# glut32.dll as a delay-loaded import: Windows loads it at the first GLUT call,
# not when the program starts, so that a program started without it (opened
# straight from a zip, say) shows its own box naming it (install/glut_library.h)
# instead of not starting at all. The import library is made from the entry
# points that every classic glut32.dll exports, so that a call of any other
# fails to link: the installer keeps whatever glut32.dll the system folder holds.
#   nimbral_glut   the interface target that GLUT's users link
set(classicExports ${PROJECT_SOURCE_DIR}/cmake/classic-glut32-exports.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${classicExports})
file(STRINGS ${classicExports} exports REGEX "^[A-Za-z]")
list(JOIN exports "\n" exportLines)
set(glut32Definition ${PROJECT_BINARY_DIR}/glut32-classic.def)
file(WRITE ${glut32Definition} "LIBRARY glut32.dll\nEXPORTS\n${exportLines}\n")

set(glut32DelayLibrary ${PROJECT_BINARY_DIR}/libglut32-delay.a)
execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${glut32Definition} --dllname glut32.dll
                        --output-delaylib ${glut32DelayLibrary} --deterministic-libraries
                RESULT_VARIABLE dlltoolResult)
if(NOT dlltoolResult EQUAL 0)
  message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make the delay-load library of glut32.dll")
endif()

add_library(nimbral_glut INTERFACE)
target_include_directories(nimbral_glut INTERFACE ${GLUT_INCLUDE_DIR})
target_link_libraries(nimbral_glut INTERFACE ${glut32DelayLibrary})
