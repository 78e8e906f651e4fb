#include "standins.hpp"

#include <windows.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <utility>

#include "kavro/platform/env.hpp"
#include "kavro/platform/files.hpp"

namespace kavro::platform::testing {

ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running side by side apart, and the counter keeps folders
  // within one process apart: process 4120 gets kavro-test-4120-0, then kavro-test-4120-1.
  path_ = temp_dir() / ("kavro-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                        std::to_string(counter.fetch_add(1)));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do; a
  // folder still in use is left behind.
  std::filesystem::remove_all(path_, ignored);
}

StandIns::StandIns(const std::filesystem::path& dir) : record_(dir / "record.txt") {
  old_path_ = env_get("PATH").value_or("");
  env_set("PATH", std::string(KAVRO_STANDIN_DIR) + ";" + old_path_);
  env_set("KAVRO_RECORD_FILE", record_.string());
  answer("");
}

StandIns::~StandIns() {
  env_set("PATH", old_path_);
  for (const char* name : {"KAVRO_RECORD_FILE", "KAVRO_RECORD_STDOUT", "KAVRO_RECORD_STDERR",
                           "KAVRO_RECORD_EXIT"}) {
    // A null value deletes the variable instead of leaving it set to empty text.
    SetEnvironmentVariableA(name, nullptr);
  }
}

void StandIns::answer(const std::string& out, const std::string& err, int exit_code) {
  env_set("KAVRO_RECORD_STDOUT", out);
  env_set("KAVRO_RECORD_STDERR", err);
  env_set("KAVRO_RECORD_EXIT", std::to_string(exit_code));
}

std::vector<Recorded> StandIns::runs() const {
  std::vector<Recorded> runs;
  std::istringstream lines(read_file(record_).value_or(""));
  std::string line;
  Recorded current;
  while (std::getline(lines, line)) {
    if (line.starts_with("line:")) current.line = line.substr(5);
    if (line.starts_with("arg:")) current.args.push_back(line.substr(4));
    if (line.starts_with("out:")) current.output = line.substr(4);
    // A record counts only once its "end" line is there, and the exchange empties current so that
    // arguments do not run into the next record. An argument "end" is stored as "arg:end" and
    // cannot close one early.
    if (line == "end") runs.push_back(std::exchange(current, {}));
  }
  return runs;
}

std::vector<Recorded> StandIns::wait_for_runs(std::size_t count,
                                              std::chrono::milliseconds deadline) const {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    auto recorded = runs();
    // On time-out this returns whatever is recorded, possibly fewer than count, so callers check
    // the size. The file is read before the clock, so even a zero deadline gets one look.
    if (recorded.size() >= count || std::chrono::steady_clock::now() >= until) return recorded;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace kavro::platform::testing
