#pragma once
// Worker threads for tasks and for blocking jobs. Both are plain fixed-size pools fed from
// a queue in arrival order.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace kavro::fw {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Lets running jobs finish and drops the queued ones.
  ~WorkerPool();

  // Thread-safe. Returns false once the pool is shutting down.
  bool submit(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

class TaskRuntime {
 public:
  TaskRuntime();

  // Thread-safe: runs `task` on a worker thread.
  void spawn(std::function<void()> task);

  // Thread-safe: runs a job that may block for long on the blocking pool.
  template <class F>
  auto run_blocking(F&& job) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(job));
    auto future = task->get_future();
    blocking_.submit([task] { (*task)(); });
    return future;
  }

 private:
  WorkerPool workers_;
  WorkerPool blocking_;
};

}  // namespace kavro::fw
