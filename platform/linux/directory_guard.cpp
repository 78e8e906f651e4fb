#include "kavro/platform/directory_guard.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kavro::platform {

DirectoryGuard DirectoryGuard::try_lock(const std::filesystem::path& dir) {
  // Every attempt opens the folder anew, so two threads of one process exclude each other
  // just as two processes do.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DirectoryGuard(-1, State::Unsupported);
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return DirectoryGuard(fd, State::Held);
  State state = errno == EWOULDBLOCK ? State::Busy : State::Unsupported;
  ::close(fd);
  return DirectoryGuard(-1, state);
}

DirectoryGuard::DirectoryGuard(DirectoryGuard&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      state_(std::exchange(other.state_, State::Unsupported)) {}

DirectoryGuard& DirectoryGuard::operator=(DirectoryGuard&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = std::exchange(other.handle_, -1);
    state_ = std::exchange(other.state_, State::Unsupported);
  }
  return *this;
}

DirectoryGuard::~DirectoryGuard() {
  // Closing the only descriptor of this open file drops the lock.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace kavro::platform
