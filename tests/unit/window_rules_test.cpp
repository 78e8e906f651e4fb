#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "init_script.hpp"
#include "main_thread_call.hpp"
#include "window_args.hpp"

namespace kavro::shell {
namespace {

TEST(WindowSizes, DefaultThenMinimumThenMaximum) {
  struct Case {
    std::optional<double> value;
    SizeRule rule;
    double size;
  };
  const Case cases[] = {
      {std::nullopt, kCtlWidth, 1280}, {std::nullopt, kCtlHeight, 800},
      {100, kCtlWidth, 320},           {99999, kCtlHeight, 4320},
      {9000, kCtlWidth, 7680},         {-5, kCtlHeight, 240},
      {1000.5, kCtlWidth, 1000.5},     {std::nullopt, kNewWindowWidth, 1280},
      {100, kNewWindowWidth, 480},     {100, kNewWindowHeight, 360},
      {5000, kNewWindowHeight, 4320},  {std::nullopt, kNewWindowHeight, 800},
  };
  for (const auto& c : cases) EXPECT_EQ(clamp_size(c.value, c.rule), c.size) << c.value.value_or(-1);
}

TEST(WindowLabel, KeepsTheFirst48LabelCharacters) {
  struct Case {
    std::optional<std::string> label;
    std::string result;
  };
  const Case cases[] = {
      {"Game #1 \xf0\x9f\x98\x80", "Game1"},
      {std::string(60, 'x'), std::string(48, 'x')},
      {"a b" + std::string(47, 'c') + "dd", "ab" + std::string(46, 'c')},
      {"kavro-battle-_7", "kavro-battle-_7"},
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", "kavro-game"},
      {"\xd8\xaa\xd9\x85", "kavro-game"},
      {"", "kavro-game"},
      {std::nullopt, "kavro-game"},
      {"main", "main"},
      {" m.a/i:n ", "main"},
  };
  for (const auto& c : cases) EXPECT_EQ(window_label(c.label), c.result) << c.label.value_or("(absent)");
}

TEST(WindowTitle, DefaultIsTheMakersNameInPersian) {
  EXPECT_STREQ(kDefaultWindowTitle, "\u06a9\u0627\u0648\u0631\u0648");
}

TEST(InitScript, NewWindowsGetThePanelAddressAndNoBootLanguage) {
  EXPECT_EQ(new_window_init_script("https://panel.kavro.ir/app/tamsel?standalone=1", "BRIDGE();"),
            "window.__KV_PANEL_URL=\"https://panel.kavro.ir/app/tamsel?standalone=1\";\nBRIDGE();");
}

// A main thread that runs posted jobs one by one, as the event loop does.
class FakeMainThread {
 public:
  FakeMainThread() : thread_([this] { loop(); }) {}
  ~FakeMainThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  PostToMain poster() {
    return [this](std::function<void()> job) {
      {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
      }
      changed_.notify_all();
    };
  }
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      auto job = std::move(jobs_.front());
      jobs_.erase(jobs_.begin());
      lock.unlock();
      job();
      job = nullptr;
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

TEST(MainThreadCall, RunsTheWorkOnTheMainThreadAndHandsBackItsResult) {
  FakeMainThread main;
  std::thread::id ran_on;
  auto result = call_on_main<int>(main.poster(), [&ran_on] {
    ran_on = std::this_thread::get_id();
    return 42;
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, 42);
  EXPECT_EQ(ran_on, main.id());
}

TEST(MainThreadCall, AJobDroppedUnrunEndsTheWaitAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  auto result = call_on_main<int>([](std::function<void()> job) { job = nullptr; }, [] { return 1; },
                                  std::chrono::seconds(5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the application is closing");
}

TEST(MainThreadCall, AMainThreadThatNeverAnswersCostsTheTaskOnlyItsLimit) {
  std::vector<std::function<void()>> never_run;
  const auto start = std::chrono::steady_clock::now();
  auto result = call_on_main<int>([&](std::function<void()> job) { never_run.push_back(std::move(job)); },
                                  [] { return 1; }, std::chrono::milliseconds(300));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the window did not answer in time");
  // Run late, the job finds its waiter gone and does no harm.
  for (auto& job : never_run) job();
}

}  // namespace
}  // namespace kavro::shell
