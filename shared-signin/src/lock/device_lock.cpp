#include "lock/device_lock.hpp"

#include <string_view>
#include <thread>
#include <utility>

#include "kavro/platform/directory_guard.hpp"
#include "kavro/platform/files.hpp"
#include "kavro/platform/owned_file.hpp"
#include "kavro/platform/process.hpp"
#include "lock/lock_heartbeat.hpp"
#include "lock/lock_staleness.hpp"

namespace kavro::signin {
namespace {

using platform::DirectoryGuard;
using platform::FileStamp;
using platform::OwnedFile;

constexpr std::string_view kLockName = "device.lock";
constexpr unsigned kLockFileMode = 0600;
constexpr std::chrono::milliseconds kPollInterval{40};
constexpr std::chrono::milliseconds kHeartbeatInterval{5000};
// Well above the longest bounded work under the lock (the store calls and two requests of
// up to 16 s each); a holder still there after it is stuck, and its lock ages out.
constexpr std::chrono::milliseconds kHeartbeatCeiling{120000};

// Every step that removes or refreshes a lock file holds the folder's guard, so that the
// check of which file is there and the step itself cannot interleave with another
// contender's. The guard is held for microseconds; a holder stopped inside it is waited
// for only briefly.
DirectoryGuard take_guard(const std::filesystem::path& dir, int attempts) {
  for (int attempt = 1;; ++attempt) {
    auto guard = DirectoryGuard::try_lock(dir);
    if (guard.state() != DirectoryGuard::State::Busy || attempt >= attempts) return guard;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool guard_refused(const DirectoryGuard& guard) {
  return guard.state() == DirectoryGuard::State::Busy;
}

// Removes the lock file only if it is abandoned and is still the very file that was
// judged so, under the folder's guard. Without the guard two contenders that both judged
// the same file abandoned could remove each other's fresh lock.
bool remove_if_abandoned(const std::filesystem::path& dir, const std::filesystem::path& lock_path) {
  auto judged = platform::file_stamp(lock_path);
  if (!judged) return false;
  if (!lock_file_is_abandoned(judged->modified, std::chrono::system_clock::now())) return false;
  auto guard = take_guard(dir, 1);
  if (guard_refused(guard)) return false;
  auto present = platform::file_stamp(lock_path);
  if (!present || !present->same_file(*judged) || present->modified != judged->modified) {
    return false;
  }
  return platform::remove_file(lock_path);
}

bool is_still_there(const std::filesystem::path& lock_path, const FileStamp& own) {
  auto present = platform::file_stamp(lock_path);
  return present && present->same_file(own);
}

}  // namespace

struct DeviceLock::Holding {
  Holding(std::filesystem::path dir_in, std::filesystem::path lock_path_in, OwnedFile file_in)
      : dir(std::move(dir_in)),
        lock_path(std::move(lock_path_in)),
        file(std::move(file_in)),
        heartbeat(kHeartbeatInterval, kHeartbeatCeiling, [this] { refresh(); }) {}

  // Touches only this holder's own file, and only while that file still bears the name.
  void refresh() {
    auto guard = take_guard(dir, 20);
    if (guard_refused(guard)) return;
    if (is_still_there(lock_path, file.created())) file.touch();
  }

  std::filesystem::path dir;
  std::filesystem::path lock_path;
  OwnedFile file;
  // Declared last so that it stops before the file it refreshes is closed.
  LockHeartbeat heartbeat;
};

DeviceLock::DeviceLock(std::filesystem::path path, std::unique_ptr<Holding> holding)
    : path_(std::move(path)), held_(true), holding_(std::move(holding)) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)),
      held_(std::exchange(other.held_, false)),
      holding_(std::move(other.holding_)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release_device_lock(*this);
    path_ = std::move(other.path_);
    held_ = std::exchange(other.held_, false);
    holding_ = std::move(other.holding_);
  }
  return *this;
}

DeviceLock::~DeviceLock() { release_device_lock(*this); }

kavro::expected<DeviceLock, DeviceLockFailure> acquire_device_lock(
    const std::filesystem::path& dir, std::chrono::milliseconds timeout) {
  if (auto made = platform::create_private_directories(dir); !made) {
    return kavro::unexpected(DeviceLockFailure{made.error()});
  }
  const auto lock_path = dir / kLockName;
  const auto started = std::chrono::steady_clock::now();
  const std::string content = std::to_string(platform::current_process_id()) + "\n";
  for (;;) {
    auto created = OwnedFile::create_exclusive(lock_path, content, kLockFileMode);
    if (created) {
      auto holding = std::make_unique<DeviceLock::Holding>(dir, lock_path, std::move(*created));
      return DeviceLock(lock_path, std::move(holding));
    }
    if (!created.error().exists) return kavro::unexpected(DeviceLockFailure{created.error().text});
    if (remove_if_abandoned(dir, lock_path)) continue;
    if (std::chrono::steady_clock::now() - started >= timeout) {
      return kavro::unexpected(DeviceLockFailure{std::nullopt});
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void release_device_lock(DeviceLock& lock) {
  if (!lock.held_) return;
  auto& holding = *lock.holding_;
  holding.heartbeat.stop();
  // After a takeover the name may carry a successor's file, which must stay. When the
  // guard stays busy the file is left; it is then taken over once it looks abandoned.
  auto guard = take_guard(holding.dir, 200);
  if (!guard_refused(guard) && is_still_there(holding.lock_path, holding.file.created())) {
    platform::remove_file(holding.lock_path);
  }
  lock.holding_.reset();
  lock.held_ = false;
}

}  // namespace kavro::signin
