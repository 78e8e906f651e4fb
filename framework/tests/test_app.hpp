#pragma once
// Helpers for tests that run a real application with real windows under Xvfb.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

#include "kavro/fw/application.hpp"

namespace kavro::fw::testing {

inline std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline AppConfig test_config(std::vector<EmbeddedAsset> assets = {}) {
  AppConfig config;
  config.product_name = "Fw-test";
  config.version = "9.8.7";
  // No valid application id, so no session bus is needed.
  config.identifier = "fw test";
  config.local_assets = std::move(assets);
  // Everything from the window "main", nothing from others: the tests here are about the
  // bridge, the real permission table has tests of its own.
  config.check_permission = [](std::string_view, const Caller& caller) {
    return caller.window_label == "main" ? Verdict::Allowed : Verdict::NotAllowed;
  };
  return config;
}

inline constexpr int kWatchdogCode = 124;

// Ends a run that did not end by itself, so a broken case fails instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(Application& app, std::chrono::seconds limit = std::chrono::seconds(60))
      : thread_([this, &app, limit] {
          std::unique_lock lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) app.request_exit(kWatchdogCode);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace kavro::fw::testing
