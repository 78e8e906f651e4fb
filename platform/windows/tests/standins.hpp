#pragma once
// The recording stand-ins of the Windows tests, and what they recorded.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kavro::platform::testing {

struct Recorded {
  std::string line;               // the raw command line
  std::vector<std::string> args;  // the arguments after the program, as the C run-time read them
  std::string output;             // what its standard output was: "char", "pipe", "disk", "none"
};

// A fresh folder for one test, removed again by the destructor.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Puts the stand-ins' folder first on PATH and points their record at a file in `dir`;
// the destructor restores PATH and clears the record settings.
class StandIns {
 public:
  explicit StandIns(const std::filesystem::path& dir);
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // What the stand-ins print and the exit code they give.
  void answer(const std::string& out, const std::string& err = "", int exit_code = 0);
  // Every run recorded so far.
  std::vector<Recorded> runs() const;
  // Waits until `count` runs are recorded or `deadline` has passed.
  std::vector<Recorded> wait_for_runs(std::size_t count, std::chrono::milliseconds deadline) const;

 private:
  std::filesystem::path record_;
  std::string old_path_;
};

}  // namespace kavro::platform::testing
