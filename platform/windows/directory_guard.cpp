#include "kavro/platform/directory_guard.hpp"

#include <windows.h>

#include <utility>

#include "file_time.hpp"

namespace kavro::platform {
namespace {

// Windows cannot lock a folder itself, so the guard is a byte-range lock on a file of its
// own in the folder. Its content is never read; the OS drops the lock when the handle
// closes, also when the holder dies.
constexpr const wchar_t* kGuardName = L"device.lock.guard";

}  // namespace

DirectoryGuard DirectoryGuard::try_lock(const std::filesystem::path& dir) {
  // Every attempt opens the file anew: locks belong to a handle, so two threads of one
  // process exclude each other just as two processes do.
  HANDLE file = CreateFileW((dir / kGuardName).c_str(), GENERIC_READ | GENERIC_WRITE,
                            win::kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return DirectoryGuard(-1, State::Unsupported);
  OVERLAPPED whole{};
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    return DirectoryGuard(reinterpret_cast<std::intptr_t>(file), State::Held);
  }
  const DWORD err = GetLastError();
  CloseHandle(file);
  return DirectoryGuard(-1, err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING
                                ? State::Busy
                                : State::Unsupported);
}

DirectoryGuard::DirectoryGuard(DirectoryGuard&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      state_(std::exchange(other.state_, State::Unsupported)) {}

DirectoryGuard& DirectoryGuard::operator=(DirectoryGuard&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = std::exchange(other.handle_, -1);
    state_ = std::exchange(other.state_, State::Unsupported);
  }
  return *this;
}

DirectoryGuard::~DirectoryGuard() {
  // Closing the handle drops its lock.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace kavro::platform
