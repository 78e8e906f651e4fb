#pragma once
// The device lock: the file "device.lock" in the sign-in folder, created exclusively,
// serialises the work on the shared record among all threads of all processes that use
// that folder. It is not re-entrant.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kavro/base/expected.hpp"

namespace kavro::signin {

// Why the lock was not taken: the OS's description of a folder or file error, or no text
// when the time-out ran out.
struct DeviceLockFailure {
  std::optional<std::string> text;
};

// The guard of a taken device lock; owned by the operation that took it, never copied.
// While held, it keeps its lock file fresh so that no contender takes it for abandoned.
class DeviceLock {
 public:
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  // Releases the lock if it is still held.
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

 private:
  struct Holding;
  friend kavro::expected<DeviceLock, DeviceLockFailure> acquire_device_lock(
      const std::filesystem::path& dir, std::chrono::milliseconds timeout);
  friend void release_device_lock(DeviceLock& lock);
  DeviceLock(std::filesystem::path path, std::unique_ptr<Holding> holding);

  std::filesystem::path path_;
  bool held_ = false;
  std::unique_ptr<Holding> holding_;
};

// Creates `dir` and its missing parents (private to the user), then takes "device.lock"
// in it, polling every 40 ms until `timeout` has passed. A lock file untouched for more
// than 20 seconds counts as abandoned and is taken over.
kavro::expected<DeviceLock, DeviceLockFailure> acquire_device_lock(
    const std::filesystem::path& dir, std::chrono::milliseconds timeout);

// Gives the lock up and removes the lock file if it is still this holder's own. Safe on a
// guard that is no longer held.
void release_device_lock(DeviceLock& lock);

}  // namespace kavro::signin
