#pragma once
// A short advisory lock on a folder among the processes that ask for it. The OS drops it
// when its holder ends, so a process that dies inside never blocks the others.
#include <cstdint>
#include <filesystem>

namespace kavro::platform {

class DirectoryGuard {
 public:
  enum class State {
    Held,         // this guard holds the folder's lock
    Busy,         // somebody else holds it
    Unsupported,  // the folder cannot be opened or its file system offers no such lock
  };

  // Tries once, without waiting.
  static DirectoryGuard try_lock(const std::filesystem::path& dir);

  DirectoryGuard(DirectoryGuard&& other) noexcept;
  DirectoryGuard& operator=(DirectoryGuard&& other) noexcept;
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;
  ~DirectoryGuard();

  State state() const { return state_; }

 private:
  DirectoryGuard(std::intptr_t handle, State state) : handle_(handle), state_(state) {}

  std::intptr_t handle_ = -1;
  State state_ = State::Unsupported;
};

}  // namespace kavro::platform
