#include "kavro/fw/task_runtime.hpp"

#include <algorithm>

namespace kavro::fw {

WorkerPool::WorkerPool(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

bool WorkerPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

namespace {

std::size_t worker_count() {
  unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(hardware, 2, 8);
}

// Blocking jobs wait on locks and the network rather than the processor, so more of them
// may be in flight than there are cores.
constexpr std::size_t kBlockingThreads = 8;

}  // namespace

TaskRuntime::TaskRuntime() : workers_(worker_count()), blocking_(kBlockingThreads) {}

void TaskRuntime::spawn(std::function<void()> task) { workers_.submit(std::move(task)); }

}  // namespace kavro::fw
