#pragma once
// Runs a beat every interval on a thread of its own until stopped, so that a lock file
// whose holder is still at work never looks abandoned to the other contenders.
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
  LockHeartbeat(std::chrono::milliseconds interval, std::function<void()> beat);
  LockHeartbeat(const LockHeartbeat&) = delete;
  LockHeartbeat& operator=(const LockHeartbeat&) = delete;
  ~LockHeartbeat();

  // Returns once no beat runs any more and none will.
  void stop();

 private:
  void run();

  std::chrono::milliseconds interval_;
  std::function<void()> beat_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kavro::signin
