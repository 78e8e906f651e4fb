#pragma once
// Starting programs: always an argument list, never a shell command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::platform {

struct ProcessOptions {
  // Windows: start with CREATE_NO_WINDOW so that no console flashes up.
  bool no_console_window = false;
  // Standard output and standard error go to the null device instead of being inherited.
  bool discard_output = false;
};

struct CapturedRun {
  int exit_code = -1;  // -1 when the program ended by a signal
  std::string out;
  std::string err;
};

// Runs `program` (looked up on PATH when it holds no directory) with `args`, standard
// input empty, and waits for it while reading both output streams.
kavro::expected<CapturedRun, std::string> run_captured(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       ProcessOptions options = {});

// Runs `program` with `args`, standard input inherited, and waits for it; its exit code
// (-1 when it ended by a signal).
kavro::expected<int, std::string> run_waited(const std::string& program,
                                             const std::vector<std::string>& args,
                                             ProcessOptions options = {});

// Starts `program` with `args`, standard input inherited, and does not wait for it.
kavro::expected<void, std::string> start_detached(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  ProcessOptions options = {});

// Full path of the running program.
kavro::expected<std::filesystem::path, std::string> current_executable();

std::int64_t current_process_id();

}  // namespace kavro::platform
