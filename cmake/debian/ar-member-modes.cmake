# Run by CPack after it has written the .deb. CPack gives the package's three
# ar members (debian-binary, control.tar.gz, data.tar.gz) the modes its own
# temporary files got from the umask of whoever builds; dpkg-deb writes 100644
# whatever the umask. The same is written here, so that the package's bytes do
# not depend on the builder's umask.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" size)
  set(offset 8)  # after the archive's magic line
  while(offset LESS size)
    # A member header: name 16, time 12, owner 6, group 6, mode 8, size 10, end 2.
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 memberSize)
    string(STRIP "${memberSize}" memberSize)
    if(NOT memberSize MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
    endif()
    math(EXPR modeOffset "${offset} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
                            sh "${deb}" ${modeOffset}
                    COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${memberSize} + ${memberSize} % 2")
  endwhile()
endforeach()
