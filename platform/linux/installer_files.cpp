#include "kavro/platform/installer_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>


namespace kavro::platform {
namespace {

std::string errno_text(int err) { return std::system_category().message(err); }

kavro::unexpected<std::string> os_error() { return kavro::unexpected(errno_text(errno)); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing reports write errors that the file system deferred.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

kavro::expected<void, std::string> check_existing_folder(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return os_error();
  const std::string name = "the update folder " + dir.string();
  if (S_ISLNK(st.st_mode)) return kavro::unexpected(name + " is a link");
  if (!S_ISDIR(st.st_mode)) return kavro::unexpected(name + " is not a folder");
  if (st.st_uid != ::geteuid()) return kavro::unexpected(name + " belongs to another user");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return kavro::unexpected(name + " is open to other users");
  }
  return {};
}

}  // namespace

kavro::expected<void, std::string> ensure_private_folder(const std::filesystem::path& dir) {
  // The parent is the temporary folder, which is open to everybody by design; only the
  // folder itself must be private.
  if (auto parent = dir.parent_path(); !parent.empty() && parent != dir) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return kavro::unexpected(ec.message());
  }
  if (::mkdir(dir.c_str(), 0700) == 0) return {};
  if (errno != EEXIST) return os_error();
  return check_existing_folder(dir);
}

kavro::expected<void, std::string> create_empty_file(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return os_error();
  if (!file.close()) return os_error();
  return {};
}

kavro::expected<void, std::string> append_to_file(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return os_error();
  while (!bytes.empty()) {
    ssize_t n = ::write(file.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  if (!file.close()) return os_error();
  return {};
}

std::optional<std::uint64_t> size_of_file(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

kavro::expected<void, std::string> make_owner_executable(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return os_error();
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return os_error();
  if (::fchmod(file.get(), (st.st_mode & 07777) | S_IXUSR) != 0) return os_error();
  return {};
}

std::optional<std::string> execution_blocker(const std::filesystem::path& path) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0) {
    return "the folder " + path.parent_path().string() +
           " is on a file system mounted without execute rights";
  }
  return std::nullopt;
}

}  // namespace kavro::platform
