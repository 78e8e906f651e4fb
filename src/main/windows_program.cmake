# The Windows program: a GUI-subsystem program that opens no console. Without a web-view
# backend it offers only the command-line sign-in modes.
enable_language(RC)
file(READ "${PROJECT_SOURCE_DIR}/config/identity.json" kavro_identity)
string(JSON KAVRO_PRODUCT_NAME GET "${kavro_identity}" product_name)
string(JSON KAVRO_VERSION GET "${kavro_identity}" version)
string(JSON KAVRO_AUTHORS GET "${kavro_identity}" package authors)
string(REPLACE "." "," KAVRO_VERSION_COMMAS "${KAVRO_VERSION}")
set(KAVRO_ICON_FILE "${PROJECT_SOURCE_DIR}/desktop-icons/icon.ico")
set(KAVRO_MANIFEST_FILE "${CMAKE_CURRENT_SOURCE_DIR}/kavro-tamsel.manifest")
configure_file(kavro-tamsel.rc.in "${CMAKE_CURRENT_BINARY_DIR}/kavro-tamsel.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/kavro-tamsel.rc" PROPERTIES
  OBJECT_DEPENDS "${KAVRO_ICON_FILE};${KAVRO_MANIFEST_FILE}")

add_executable(kavro-tamsel WIN32 main_windows.cpp "${CMAKE_CURRENT_BINARY_DIR}/kavro-tamsel.rc")
target_link_options(kavro-tamsel PRIVATE -municode)
target_link_libraries(kavro-tamsel PRIVATE kavro::shell_core)
kavro_own_code(kavro-tamsel)
