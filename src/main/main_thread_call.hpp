#pragma once
// A task's way to run window work on the main thread and wait there for its result.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kavro/base/expected.hpp"

namespace kavro::shell {

// Queues a job for the main thread. A job that is dropped unrun (the application is going
// away) is destroyed, which its waiter sees.
using PostToMain = std::function<void(std::function<void()>)>;

// The wait of a task; the main thread never waits for a task, so a main thread that is gone
// or stuck costs the task at most this long.
inline constexpr std::chrono::milliseconds kMainThreadAnswerLimit{10000};

// Runs `work` on the main thread through `post` and waits for its result. `work` may still
// run after a wait that timed out, so it must own everything it touches.
template <class R>
kavro::expected<R, std::string> call_on_main(const PostToMain& post, std::function<R()> work,
                                            std::chrono::milliseconds limit = kMainThreadAnswerLimit) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<R> result;
    bool finished = false;
  };
  // Signals the waiter when the queued job is destroyed, whether it ran or not.
  struct Job {
    Job(std::shared_ptr<Shared> s, std::function<R()> w) : shared(std::move(s)), work(std::move(w)) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { finish(std::nullopt); }
    void run() { finish(work()); }
    void finish(std::optional<R> value) {
      {
        std::lock_guard lock(shared->mutex);
        if (shared->finished) return;
        shared->result = std::move(value);
        shared->finished = true;
      }
      shared->changed.notify_all();
    }
    std::shared_ptr<Shared> shared;
    std::function<R()> work;
  };
  auto shared = std::make_shared<Shared>();
  auto job = std::make_shared<Job>(shared, std::move(work));
  post([job = std::move(job)] { job->run(); });
  std::unique_lock lock(shared->mutex);
  if (!shared->changed.wait_for(lock, limit, [&] { return shared->finished; })) {
    return kavro::unexpected(std::string("the window did not answer in time"));
  }
  if (!shared->result) return kavro::unexpected(std::string("the application is closing"));
  return std::move(*shared->result);
}

}  // namespace kavro::shell
