#pragma once
// Runs the speech program's work off the main thread, one job after another in arrival
// order, so that a cancel run always ends before the next text starts.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "kavro/fw/application.hpp"

namespace kavro::shell {

class SpeechQueue : public std::enable_shared_from_this<SpeechQueue> {
 public:
  explicit SpeechQueue(fw::TaskRuntime& tasks) : tasks_(tasks) {}

  // The application's one queue, made at first use. Main thread.
  static std::shared_ptr<SpeechQueue> of(fw::Application& app);

  // Thread-safe.
  void push(std::function<void()> job);

  // Whether the speech program was found by the first availability check: -1 not yet
  // asked, else 0 or 1. Written only by queue jobs; never cleared.
  std::atomic<int> availability{-1};

 private:
  void drain();

  fw::TaskRuntime& tasks_;
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  bool draining_ = false;
};

}  // namespace kavro::shell
