#pragma once
// A one-way gate for stub handlers that must stall: they wait on it until the test opens
// it (at the latest in its tear-down) or their wait limit passes, so that no server thread
// outlives the test by a long sleep.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kavro::test_support {

class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  // True when the gate was opened, false when `limit` passed first.
  bool wait_for(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

}  // namespace kavro::test_support
