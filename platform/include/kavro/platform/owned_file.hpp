#pragma once
// A file that this process created exclusively and keeps open. Holding it open lets the
// owner tell its own file from one that somebody else put under the same name later, and
// keep its own file's modification time fresh without touching anybody else's.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/platform/files.hpp"

namespace kavro::platform {

struct CreateFileError {
  bool exists = false;  // true when a file of that name is there already
  std::string text;     // the OS's description
};

class OwnedFile {
 public:
  // Creates `path` only if nothing of that name exists, with permission bits `mode`, and
  // writes `content` into it. A failure to write the content is ignored: the file counts
  // as created.
  static kavro::expected<OwnedFile, CreateFileError> create_exclusive(
      const std::filesystem::path& path, std::string_view content, unsigned mode);

  OwnedFile(OwnedFile&& other) noexcept;
  OwnedFile& operator=(OwnedFile&& other) noexcept;
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile();

  // Identity and modification time as they were right after creation.
  const FileStamp& created() const { return created_; }

  // Sets this file's modification time to now, whatever name it has by now.
  bool touch();

 private:
  OwnedFile(std::intptr_t handle, FileStamp created) : handle_(handle), created_(created) {}
  void close();

  std::intptr_t handle_ = -1;
  FileStamp created_;
};

}  // namespace kavro::platform
