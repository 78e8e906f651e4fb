#pragma once
// Stand-ins for programs that the shell starts, put first on PATH: each records its
// name and arguments in one log and exits 0 (`which` exits with a settable status).
#include <filesystem>
#include <string>
#include <vector>

namespace kavro::e2e {

class RecordingPrograms {
 public:
  explicit RecordingPrograms(const std::vector<std::string>& names);
  ~RecordingPrograms();
  RecordingPrograms(const RecordingPrograms&) = delete;
  RecordingPrograms& operator=(const RecordingPrograms&) = delete;

  // PATH with the stand-ins first.
  std::string path() const;
  void set_which_status(int status);

  // Every run so far, each as the program's name followed by its arguments.
  std::vector<std::vector<std::string>> runs() const;
  // Waits until at least `count` runs are recorded; the runs then, whatever their number.
  std::vector<std::vector<std::string>> wait_for_runs(std::size_t count) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace kavro::e2e
