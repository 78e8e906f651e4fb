#include "lock/lock_heartbeat.hpp"

#include <system_error>
#include <utility>

namespace kavro::signin {

LockHeartbeat::LockHeartbeat(std::chrono::milliseconds interval, std::function<void()> beat)
    : interval_(interval), beat_(std::move(beat)) {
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
    lock.unlock();
    beat_();
    lock.lock();
  }
}

}  // namespace kavro::signin
