#include "kavro/platform/files.hpp"

#include "private_directories.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "stat_time.hpp"

namespace kavro::platform {
namespace {

std::string errno_text(int err) { return std::system_category().message(err); }

bool names_directory(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Unique within the process; the process id makes it unique across processes.
std::string temporary_name_for(const std::filesystem::path& path) {
  static std::atomic<std::uint64_t> counter{0};
  return "." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

}  // namespace

namespace detail {

kavro::expected<void, std::string> make_directories(const std::filesystem::path& dir) {
  if (dir.empty() || names_directory(dir)) return {};
  auto parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    auto made = make_directories(parent);
    if (!made) return made;
  }
  if (::mkdir(dir.c_str(), 0700) == 0) return {};
  int err = errno;
  // Another process may have created it in the meantime.
  if (err == EEXIST && names_directory(dir)) return {};
  return kavro::unexpected(errno_text(err));
}

kavro::expected<void, std::string> check_own_directory(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return kavro::unexpected(errno_text(errno));
  if (!S_ISDIR(st.st_mode)) return kavro::unexpected(std::string(kNotOwnFolder));
  if (st.st_uid != ::geteuid()) {
    return kavro::unexpected(std::string(kOtherUsersFolder));
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return kavro::unexpected(std::string(kFolderOpenToOthers));
  }
  return {};
}

}  // namespace detail

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   to_file_time(st.st_mtim)};
}

bool remove_file(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

std::optional<std::string> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

kavro::expected<void, std::string> replace_file_atomically(const std::filesystem::path& path,
                                                           std::string_view content) {
  const auto folder = path.parent_path();
  constexpr int kNameAttempts = 8;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const auto temporary = folder / temporary_name_for(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A leftover of an earlier process with the same id: take the next name.
      if (errno == EEXIST) continue;
      return kavro::unexpected(errno_text(errno));
    }
    bool written = write_all(fd, content);
    int write_error = errno;
    if (::close(fd) != 0 && written) {
      written = false;
      write_error = errno;
    }
    if (!written) {
      ::unlink(temporary.c_str());
      return kavro::unexpected(errno_text(write_error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      int err = errno;
      ::unlink(temporary.c_str());
      return kavro::unexpected(errno_text(err));
    }
    return {};
  }
  return kavro::unexpected(errno_text(EEXIST));
}

}  // namespace kavro::platform
