#include "speech_queue.hpp"

namespace kavro::shell {

std::shared_ptr<SpeechQueue> SpeechQueue::of(fw::Application& app) {
  if (auto queue = app.state<SpeechQueue>()) return queue;
  app.manage(std::make_shared<SpeechQueue>(app.tasks()));
  return app.state<SpeechQueue>();
}

void SpeechQueue::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (draining_) return;
    draining_ = true;
  }
  tasks_.run_blocking([self = shared_from_this()] { self->drain(); });
}

void SpeechQueue::drain() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) {
        draining_ = false;
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace kavro::shell
