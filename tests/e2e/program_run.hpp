#pragma once
// Starting the real program from a test: its argument and environment lists, and a whole
// run with both output streams captured.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kavro::e2e {

// argv (the program first) and envp for posix_spawn: this process's environment with
// `env` set over it.
class SpawnLists {
 public:
  SpawnLists(const std::vector<std::string>& args, const std::map<std::string, std::string>& env);
  SpawnLists(const SpawnLists&) = delete;
  SpawnLists& operator=(const SpawnLists&) = delete;

  char* const* argv() { return argv_.data(); }
  char* const* envp() { return envp_.data(); }

 private:
  std::vector<std::string> arg_text_;
  std::vector<std::string> env_text_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

struct ProgramOutcome {
  int code = -1;  // -1: not started, or still running at the limit (then killed)
  std::string out;
  std::string err;
};

// Runs the program with `args` to its end, its output in files under `scratch`.
ProgramOutcome run_program(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env,
                           const std::filesystem::path& scratch,
                           std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace kavro::e2e
