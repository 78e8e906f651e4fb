# What the Windows cross build takes from the build machine instead of from packages of
# the target: the header-only JSON library and GoogleTest built from its Debian sources.

# Only the JSON headers, never the build machine's whole include folder, which holds the
# host's C library.
set(kavro_json_include "${CMAKE_BINARY_DIR}/windows-include")
file(MAKE_DIRECTORY "${kavro_json_include}")
file(CREATE_LINK /usr/include/nlohmann "${kavro_json_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${kavro_json_include}"
  INTERFACE_INCLUDE_DIRECTORIES "${kavro_json_include}")

if(KAVRO_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # Test lists are read when ctest runs, inside the wine prefix that the test run made.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

# Test folders whose tests are portable; the others need Linux (Secret Service, fork,
# shell scripts, the web view).
set(KAVRO_WINDOWS_TEST_DIRS
  "${PROJECT_SOURCE_DIR}/shared-signin/tests/record"
  "${PROJECT_SOURCE_DIR}/shared-signin/tests/handoff"
  "${PROJECT_SOURCE_DIR}/shared-signin/tests/windows")

# The name wine gives a path of the build machine (its drive Z: is the root folder), for
# tests that pass paths to the programs they start.
function(kavro_wine_path out path)
  string(REPLACE "/" "\\\\" windows_path "${path}")
  set(${out} "Z:${windows_path}" PARENT_SCOPE)
endfunction()

# Runs the test program `target` twice beside the stand-in panel server (a program of the
# Linux build), which writes its requests to `log`: as `name`.trusted with the gtest filter
# `trusted_filter`, and as `name`.untrusted, against a certificate no client trusts, with
# `untrusted_filter`. Extra arguments are further test properties.
function(kavro_panel_stub_tests name target log trusted_filter untrusted_filter)
  foreach(run IN ITEMS trusted untrusted)
    if(run STREQUAL "trusted")
      set(filter "${trusted_filter}")
      set(untrusted 0)
    else()
      set(filter "${untrusted_filter}")
      set(untrusted 1)
    endif()
    add_test(NAME ${name}.${run}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/run-with-panel-stub"
              "${KAVRO_LINUX_BUILD_DIR}/tests/support/panel_stub_server" "${log}"
              ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>
              --gtest_filter=${filter})
    # One stand-in panel server at a time can have port 443.
    set_tests_properties(${name}.${run} PROPERTIES RESOURCE_LOCK panel_stub
      ENVIRONMENT "KAVRO_STUB_UNTRUSTED=${untrusted}"
      # A filter that selects nothing would pass unseen.
      FAIL_REGULAR_EXPRESSION "PASSED  \\] 0 tests" ${ARGN})
  endforeach()
endfunction()

# Windows 10 is the oldest system the shell targets; min/max stay the standard library's.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000000 NOMINMAX
  WIN32_LEAN_AND_MEAN)
