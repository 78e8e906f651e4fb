/*
 * Builds an application from the caller's setup and handler, runs it on the calling thread and
 * returns its exit code, while a second thread ends a run that outlasts the time limit.
 */
#include "window_app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kavro::shell::testing {

int run_window_app(fw::ApplicationBuilder::Setup setup, fw::CommandHandler handler) {
  fw::AppConfig config;
  config.product_name = "Window-test";
  config.version = "1.0.0";
  config.identifier = "window test";  // no valid application id, so no bus name is taken
  config.check_permission = [](std::string_view, const fw::Caller&) { return fw::Verdict::Allowed; };
  fw::ApplicationBuilder builder;
  builder.setup(std::move(setup)).command_handler(std::move(handler));
  auto app = builder.build(std::move(config));
  if (!app) {
    ADD_FAILURE() << app.error();
    return -1;
  }
  auto& running = **app;
  std::mutex mutex;
  std::condition_variable ended;
  bool over = false;
  // The predicate covers a spurious wake-up and a run that ends before this wait begins: exit is
  // requested only if `over` is still false after the timeout.
  std::thread limit([&] {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return over; })) running.request_exit(124);
  });
  const int code = running.run();
  {
    std::lock_guard lock(mutex);
    over = true;
  }
  ended.notify_all();
  // The thread refers to locals of this frame, so it has to finish before they are destroyed.
  limit.join();
  return code;
}

}  // namespace kavro::shell::testing
