#pragma once
// Folders and small programs that end-to-end tests give the shell: a fresh temporary
// folder, and recording stand-ins that go first on PATH.
#include <filesystem>
#include <string>

namespace kavro::e2e {

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes an executable shell script.
void write_script(const std::filesystem::path& path, const std::string& body);

std::string read_text(const std::filesystem::path& path);

}  // namespace kavro::e2e
