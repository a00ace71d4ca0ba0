# Documentation is installed gzipped the way Debian wants it: best compression,
# and no file name or time in the header, so the bytes follow the text alone.
#   install_gzipped(FILE DESTINATION) installs FILE as DESTINATION/<name>.gz
function(install_gzipped file destination)
  get_filename_component(name "${file}" NAME)
  set(gzipped "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${gzipped}"
                     COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh "${file}" "${gzipped}"
                     DEPENDS "${file}" VERBATIM)
  add_custom_target("gzip_${name}" ALL DEPENDS "${gzipped}")
  install(FILES "${gzipped}" DESTINATION "${destination}")
endfunction()
