#include "kavro/platform/owned_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "stat_time.hpp"

namespace kavro::platform {
namespace {

std::string errno_text(int err) { return std::system_category().message(err); }

void write_ignoring_failure(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

kavro::expected<OwnedFile, CreateFileError> OwnedFile::create_exclusive(
    const std::filesystem::path& path, std::string_view content, unsigned mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    int err = errno;
    return kavro::unexpected(CreateFileError{err == EEXIST, errno_text(err)});
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Without its identity the owner could never tell its file from a successor's, so
    // the file is given up at once rather than left behind.
    int err = errno;
    ::unlink(path.c_str());
    ::close(fd);
    return kavro::unexpected(CreateFileError{false, errno_text(err)});
  }
  write_ignoring_failure(fd, content);
  FileStamp created{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                    to_file_time(st.st_mtim)};
  return OwnedFile(fd, created);
}

bool OwnedFile::touch() {
  if (handle_ < 0) return false;
  return ::futimens(static_cast<int>(handle_), nullptr) == 0;
}

void OwnedFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace kavro::platform
