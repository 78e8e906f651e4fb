# kavro_embed(<target> <symbol-namespace> FILES <key=path>...)
# Compiles files into a static library as a table of {key, bytes}. The table is
# reached through kavro/embedded.hpp: embedded_files_<namespace>().
set(KAVRO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake")

function(kavro_embed target ns)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embed")
  set(sources)
  set(decls)
  set(entries)
  set(i 0)
  foreach(pair IN LISTS ARG_FILES)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} key)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${pair}" ${start} -1 path)
    get_filename_component(path "${path}" ABSOLUTE)
    set(out "${gen_dir}/blob_${i}.cpp")
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DIN=${path} -DOUT=${out} -DSYMBOL=kavro_blob_${ns}_${i} -P ${KAVRO_EMBED_SCRIPT}
      DEPENDS "${path}" "${KAVRO_EMBED_SCRIPT}" VERBATIM)
    list(APPEND sources "${out}")
    string(APPEND decls "extern const unsigned char kavro_blob_${ns}_${i}[];\nextern const std::size_t kavro_blob_${ns}_${i}_size;\n")
    string(APPEND entries "  {\"${key}\", {kavro_blob_${ns}_${i}, kavro_blob_${ns}_${i}_size}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  set(table "${gen_dir}/table_${ns}.cpp")
  file(WRITE "${table}.in"
"#include <cstddef>\n#include <span>\n#include <string_view>\n#include <vector>\n#include \"kavro/embedded.hpp\"\n${decls}\nnamespace kavro {\nconst std::vector<EmbeddedFile>& embedded_files_${ns}() {\n  static const std::vector<EmbeddedFile> table = {\n${entries}  };\n  return table;\n}\n}\n")
  configure_file("${table}.in" "${table}" COPYONLY)
  add_library(${target} STATIC ${sources} "${table}")
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/cmake/include")
endfunction()
