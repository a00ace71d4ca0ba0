# Every library the Windows program imports that is not one of Windows' known
# system libraries is a delay-loaded import: Windows loads it at its first call,
# not when the program starts.
#
# glut32.dll, so that a program started without it (opened straight from a
# zip, say) shows its own box naming it (install/glut_library.h) instead of not
# starting at all. Its import library is made from the entry points that every
# classic glut32.dll exports, so that a call of any other fails to link: the
# installer keeps a working glut32.dll that the system folder holds already.
#
# OPENGL32.dll, GLU32.dll and VERSION.dll, so that the loader never takes them
# from the program's own folder: Windows looks there first for a library that
# is not a known one, and a program is mostly started from the Downloads
# folder, where a web page can leave a file of that name. Loaded late, they
# come after the program's first step has kept the search to the system
# folder (restrictLibrarySearch in install/glut_library.h).
# Each delay-loaded import is resolved at its first call by the
# program's own __delayLoadHelper2 (install/delay_load_helper_win32.cpp),
# which keeps the float arguments that MinGW's loses.
#   nimbral_glut      the interface target that GLUT's users link
#   nimbral_version   the version-resource calls, for the installer
#   OpenGL::GL, OpenGL::GLU now name delay-load libraries
#   nimbral_late_loading   the helper, which every user of a delay-load
#                     library links (the targets above bring it along)

# An object, not an archive member: linked in whatever the order of the
# libraries, it is always taken before the run-time library's helper. The
# target itself is linked too, so that it is built before its users link.
add_library(nimbral_delay_load_helper OBJECT ${PROJECT_SOURCE_DIR}/install/delay_load_helper_win32.cpp)
add_library(nimbral_late_loading INTERFACE)
target_link_libraries(nimbral_late_loading INTERFACE nimbral_delay_load_helper
                      $<TARGET_OBJECTS:nimbral_delay_load_helper>)

#   nimbral_delay_library(DLL DEFINITION OUTPUT) makes OUTPUT, a delay-load
#   import library of DLL with the exports listed in the DEFINITION file
function(nimbral_delay_library dll definition output)
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${definition} --dllname ${dll}
                          --output-delaylib ${output} --deterministic-libraries
                  RESULT_VARIABLE dlltoolResult)
  if(NOT dlltoolResult EQUAL 0)
    message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make the delay-load library of ${dll}")
  endif()
endfunction()

#   nimbral_delay_system_library(DLL OUTPUT_VARIABLE): the same for a system
#   library, with the exports that MinGW's ordinary import library names;
#   OUTPUT_VARIABLE is set to the delay-load library's path
function(nimbral_delay_system_library dll outputVariable)
  string(TOLOWER ${dll} name)
  string(REGEX REPLACE "\\.dll$" "" stem ${name})
  find_library(importLibrary_${stem} ${stem} REQUIRED)
  set(importLibrary ${importLibrary_${stem}})
  execute_process(COMMAND ${CMAKE_NM} ${importLibrary} OUTPUT_VARIABLE symbols RESULT_VARIABLE nmResult)
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
  if(NOT nmResult EQUAL 0 OR NOT imports)
    message(FATAL_ERROR "${CMAKE_NM} found no exports of ${dll} in ${importLibrary}")
  endif()
  list(TRANSFORM imports REPLACE " I __imp_" "")
  list(REMOVE_DUPLICATES imports)
  list(SORT imports)
  list(JOIN imports "\n" exportLines)
  set(definition ${PROJECT_BINARY_DIR}/${stem}.def)
  file(WRITE ${definition} "LIBRARY ${dll}\nEXPORTS\n${exportLines}\n")
  set(output ${PROJECT_BINARY_DIR}/lib${stem}-delay.a)
  nimbral_delay_library(${dll} ${definition} ${output})
  set(${outputVariable} ${output} PARENT_SCOPE)
endfunction()

set(classicExports ${PROJECT_SOURCE_DIR}/cmake/classic-glut32-exports.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${classicExports})
file(STRINGS ${classicExports} exports REGEX "^[A-Za-z]")
list(JOIN exports "\n" exportLines)
set(glut32Definition ${PROJECT_BINARY_DIR}/glut32-classic.def)
file(WRITE ${glut32Definition} "LIBRARY glut32.dll\nEXPORTS\n${exportLines}\n")
set(glut32DelayLibrary ${PROJECT_BINARY_DIR}/libglut32-delay.a)
nimbral_delay_library(glut32.dll ${glut32Definition} ${glut32DelayLibrary})

add_library(nimbral_glut INTERFACE)
target_include_directories(nimbral_glut INTERFACE ${GLUT_INCLUDE_DIR})
target_link_libraries(nimbral_glut INTERFACE ${glut32DelayLibrary} nimbral_late_loading)

nimbral_delay_system_library(OPENGL32.dll openglDelayLibrary)
nimbral_delay_system_library(GLU32.dll gluDelayLibrary)
# FindOpenGL names MinGW's libraries by name alone (an interface target) or by
# their path.
foreach(target GL GLU)
  set(delayLibrary ${openglDelayLibrary})
  if(target STREQUAL GLU)
    set(delayLibrary ${gluDelayLibrary})
  endif()
  get_target_property(type OpenGL::${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    set_target_properties(OpenGL::${target} PROPERTIES IMPORTED_LIBNAME ""
                          INTERFACE_LINK_LIBRARIES "${delayLibrary};nimbral_late_loading")
  else()
    set_target_properties(OpenGL::${target} PROPERTIES IMPORTED_LOCATION ${delayLibrary})
    set_property(TARGET OpenGL::${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES nimbral_late_loading)
  endif()
endforeach()

nimbral_delay_system_library(VERSION.dll versionDelayLibrary)
add_library(nimbral_version INTERFACE)
target_link_libraries(nimbral_version INTERFACE ${versionDelayLibrary} nimbral_late_loading)
