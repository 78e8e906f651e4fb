#pragma once
// Runs a beat every interval on a thread of its own until stopped or until `ceiling` has
// passed, so that a lock file whose holder is still at work never looks abandoned to the
// other contenders, while a holder stuck for good lets its lock age out in the end.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kavro::signin {

class LockHeartbeat {
 public:
  // Without a thread (the OS refused one) the heartbeat stays silent and the lock ages as
  // if nobody kept it fresh.
  LockHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds ceiling,
                std::function<void()> beat);
  LockHeartbeat(const LockHeartbeat&) = delete;
  LockHeartbeat& operator=(const LockHeartbeat&) = delete;
  ~LockHeartbeat();

  // Returns once no beat runs any more and none will.
  void stop();

 private:
  void run();

  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_beat_by_;
  std::function<void()> beat_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kavro::signin
