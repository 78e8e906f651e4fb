# Warning and sanitizer flags shared by every target of the project.
add_library(kavro_warnings INTERFACE)
add_library(kavro::warnings ALIAS kavro_warnings)
target_compile_options(kavro_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(KAVRO_WERROR)
  target_compile_options(kavro_warnings INTERFACE -Werror)
endif()
if(KAVRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KAVRO_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Marks a target as the project's own code: warnings on.
function(kavro_own_code target)
  target_link_libraries(${target} PRIVATE kavro::warnings)
endfunction()

# Adds every folder under tests/ of the calling directory that holds a CMakeLists.txt, so
# each area of a layer keeps its tests in a folder of its own.
function(kavro_add_test_dirs)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*")
  foreach(dir IN LISTS dirs)
    if(WIN32 AND NOT dir IN_LIST KAVRO_WINDOWS_TEST_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()
