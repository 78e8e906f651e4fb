/*
 * Builds the argument and environment arrays for posix_spawn, runs the program once with both
 * output streams sent to files, and polls until it ends. run_program keeps its SpawnLists alive
 * across the spawn because the arrays point into strings that the object owns. The files are read
 * back only after the child has been reaped. A failed spawn or a run past the limit returns the
 * default outcome, with code -1 and empty text.
 */
#include "program_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kavro::e2e {
namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

SpawnLists::SpawnLists(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
  arg_text_.push_back(KAVRO_SHELL_PROGRAM);
  arg_text_.insert(arg_text_.end(), args.begin(), args.end());
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    // The split is at the first '=', so a value may hold more of them: "A=b=c" gives key "A" and
    // value "b=c".
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env) merged[k] = v;
  for (const auto& [k, v] : merged) env_text_.push_back(k + "=" + v);
  // Pointers are taken only once the text vectors are complete; a later push_back could reallocate
  // the strings and leave these dangling.
  for (auto& a : arg_text_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  for (auto& e : env_text_) envp_.push_back(e.data());
  envp_.push_back(nullptr);
}

ProgramOutcome run_program(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env,
                           const std::filesystem::path& scratch, std::chrono::milliseconds limit) {
  const auto out_path = scratch / "program.out";
  const auto err_path = scratch / "program.err";
  SpawnLists lists(args, env);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
  ::posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), kFlags, 0600);
  ::posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), kFlags, 0600);
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, KAVRO_SHELL_PROGRAM, &actions, nullptr, lists.argv(), lists.envp());
  ::posix_spawn_file_actions_destroy(&actions);
  ProgramOutcome outcome;
  if (spawned != 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Death by a signal is reported the way shells do it: SIGKILL (9) gives 137, apart from the -1
  // of a timeout.
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = read_all(out_path);
  outcome.err = read_all(err_path);
  return outcome;
}

}  // namespace kavro::e2e
