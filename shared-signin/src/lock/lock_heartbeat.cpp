#include "lock/lock_heartbeat.hpp"

#include <system_error>
#include <utility>

namespace kavro::signin {

LockHeartbeat::LockHeartbeat(std::chrono::milliseconds interval,
                             std::chrono::milliseconds ceiling, std::function<void()> beat)
    : interval_(interval),
      last_beat_by_(std::chrono::steady_clock::now() + ceiling),
      beat_(std::move(beat)) {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No exception leaves the lock's interface; the lock works on without its heartbeat.
  }
}

LockHeartbeat::~LockHeartbeat() { stop(); }

void LockHeartbeat::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void LockHeartbeat::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    if (std::chrono::steady_clock::now() > last_beat_by_) return;
    lock.unlock();
    beat_();
    lock.lock();
  }
}

}  // namespace kavro::signin
