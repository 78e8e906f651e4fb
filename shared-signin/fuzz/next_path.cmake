# The next-path fuzzer: built only with KAVRO_BUILD_FUZZERS=ON and clang. It compiles the
# hand-off code on its own, so the fuzz build needs none of the network libraries.
if(KAVRO_BUILD_FUZZERS)
  add_executable(next_path_fuzzer
    "${CMAKE_CURRENT_LIST_DIR}/next_path_fuzzer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../src/url/handoff.cpp")
  target_include_directories(next_path_fuzzer PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../src"
    "${CMAKE_CURRENT_LIST_DIR}/../include")
  target_link_libraries(next_path_fuzzer PRIVATE kavro::base kavro::hosts)
  target_link_options(next_path_fuzzer PRIVATE -fsanitize=fuzzer)
  kavro_own_code(next_path_fuzzer)
  add_test(NAME next_path_fuzz
    COMMAND next_path_fuzzer -max_total_time=20 -max_len=256)
  set_tests_properties(next_path_fuzz PROPERTIES LABELS fuzz TIMEOUT 60)
endif()
