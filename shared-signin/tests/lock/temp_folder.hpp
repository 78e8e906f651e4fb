/*
 * Gives file tests a scratch folder bound to an object's lifetime, plus small helpers that write,
 * read, age and inspect files. The helpers report a failure through their result: false, 0 or an
 * empty text.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it at the end.
#include <sys/stat.h>
#include <sys/time.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kavro::signin::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string. If it
    // fails, path_ stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-lock-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A copy would remove the folder while the first owner may still be using it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline bool write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets a file's modification time to `age` before now (negative: in the future).
inline bool set_age(const std::filesystem::path& path, std::chrono::nanoseconds age) {
  using namespace std::chrono;
  auto when = system_clock::now().time_since_epoch() - age;
  auto secs = duration_cast<seconds>(when);
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(secs.count());
  // The part below a second: 12.5 s since the epoch gives tv_sec 12 and tv_nsec 500000000.
  times[0].tv_nsec = static_cast<long>(duration_cast<nanoseconds>(when - secs).count());
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline unsigned permission_bits(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_mode & 07777);
}

// Looks at a symbolic link itself, not its target.
inline ino_t inode_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_ino;
}

}  // namespace kavro::signin::testing
