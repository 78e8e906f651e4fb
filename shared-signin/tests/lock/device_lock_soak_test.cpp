// Many real processes contend for one device lock. Each turn is logged; the log proves
// that no two processes were ever inside at once and that no increment was lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "contender_log.hpp"
#include "temp_folder.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

class DeviceLockSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    std::filesystem::create_directory(dir_);
  }

  std::vector<std::string> contender(long iterations, std::vector<std::string> extra = {},
                                     const char* program = KAVRO_LOCK_CONTENDER) const {
    std::vector<std::string> args = {program, "--dir", dir_.string(),
                                     "--log", log_.string(), "--counter", counter_.string(),
                                     "--iterations", std::to_string(iterations)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  std::vector<std::string> with_inside_check(std::vector<std::string> args) const {
    args.push_back("--inside");
    args.push_back(inside_.string());
    return args;
  }

  std::vector<pid_t> start_many(int count, const std::vector<std::string>& args) {
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
      pid_t pid = testing::start_process(args);
      EXPECT_GT(pid, 0);
      if (pid > 0) pids.push_back(pid);
    }
    return pids;
  }

  long long counter_value() const {
    auto text = testing::read_text(counter_);
    return text.empty() ? 0 : std::stoll(text);
  }

  testing::LogVerdict verdict() const {
    return testing::check_contender_log(testing::read_text(log_));
  }

  TempFolder root_;
  std::filesystem::path dir_ = root_.path() / "signin";
  std::filesystem::path log_ = root_.path() / "turns.log";
  std::filesystem::path counter_ = root_.path() / "counter";
  std::filesystem::path inside_ = root_.path() / "inside";
};

TEST_F(DeviceLockSoak, SixteenProcessesTakeTwoHundredTurnsEachOneAtATime) {
  auto pids = start_many(16, with_inside_check(contender(200)));
  for (pid_t pid : pids) EXPECT_EQ(testing::wait_for_process(pid), 0) << pid;

  auto result = verdict();
  ASSERT_TRUE(result.exclusive) << result.problem;
  EXPECT_EQ(result.total_completed(), 16 * 200);
  EXPECT_EQ(counter_value(), 16 * 200);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "device.lock"));
  EXPECT_FALSE(std::filesystem::exists(inside_));
}

// Abandoned lock files keep appearing while the contenders work. The contenders remove
// abandoned files slowly, so that several of them judge the same file abandoned and race
// to take it over.
TEST_F(DeviceLockSoak, AbandonedLockFilesPlantedMeanwhileNeverLetTwoHoldersIn) {
  std::atomic<bool> stop{false};
  std::atomic<int> planted{0};
  const auto lock_path = dir_ / "device.lock";
  std::thread planter([&] {
    while (!stop.load()) {
      int fd = ::open(lock_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) {
        (void)!::write(fd, "999999\n", 7);
        ::close(fd);
        if (testing::set_age(lock_path, 60s)) planted.fetch_add(1);
      }
      std::this_thread::sleep_for(1ms);
    }
  });
  auto pids = start_many(16, with_inside_check(contender(200, {}, KAVRO_LOCK_CONTENDER_SLOW_TAKEOVER)));
  for (pid_t pid : pids) EXPECT_EQ(testing::wait_for_process(pid), 0) << pid;
  stop.store(true);
  planter.join();

  auto result = verdict();
  ASSERT_TRUE(result.exclusive) << result.problem;
  EXPECT_GT(planted.load(), 0);
  EXPECT_EQ(result.total_completed(), 16 * 200);
  EXPECT_EQ(counter_value(), 16 * 200);
}

// A holder killed inside leaves its lock file behind; the others wait until it counts as
// abandoned (20 s) and go on. Only finished turns count, and the log still shows one
// holder at a time.
TEST_F(DeviceLockSoak, HoldersKilledMidWorkAreTakenOverAndOthersFinish) {
  constexpr int kContenders = 8;
  constexpr int kTurns = 40;
  constexpr int kKills = 2;
  auto pids = start_many(kContenders, contender(kTurns, {"--hold-ms", "20", "--max-busy", "20"}));
  std::set<pid_t> alive(pids.begin(), pids.end());
  std::set<pid_t> killed;
  const auto lock_path = dir_ / "device.lock";
  const auto give_up = std::chrono::steady_clock::now() + 100s;

  while (static_cast<int>(killed.size()) < kKills && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(3ms);
    const auto holder_text = testing::read_text(lock_path);
    if (holder_text.empty()) continue;
    const pid_t holder = static_cast<pid_t>(std::atol(holder_text.c_str()));
    if (!alive.contains(holder)) continue;
    // Kill only between the holder's "enter" and "leave", where its work is half done.
    const auto log = testing::read_text(log_);
    const auto last = log.rfind('\n', log.size() >= 2 ? log.size() - 2 : 0);
    const auto last_line = log.substr(last == std::string::npos ? 0 : last + 1);
    if (!last_line.starts_with("enter " + std::to_string(holder) + " ")) continue;
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    EXPECT_EQ(testing::wait_for_process(holder), -SIGKILL);
    alive.erase(holder);
    killed.insert(holder);
    int fd = ::open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string line = "killed " + std::to_string(holder) + "\n";
    ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fd);
  }
  for (pid_t pid : alive) EXPECT_EQ(testing::wait_for_process(pid), 0) << pid;

  ASSERT_EQ(static_cast<int>(killed.size()), kKills);
  auto result = verdict();
  ASSERT_TRUE(result.exclusive) << result.problem;
  EXPECT_EQ(result.kills_inside, kKills);
  for (pid_t pid : alive) EXPECT_EQ(result.completed[pid], kTurns) << pid;
  EXPECT_GE(counter_value(), result.final_lowest);
  EXPECT_LE(counter_value(), result.final_highest);
  EXPECT_FALSE(std::filesystem::exists(lock_path));
}

// The holder works for 25 s, past the 20 s after which an untouched lock file counts as
// abandoned; the contenders that wait meanwhile must not take it over.
TEST_F(DeviceLockSoak, AHolderWorkingPastTwentySecondsKeepsItsLock) {
  auto holder = start_many(1, with_inside_check(contender(1, {"--hold-ms", "25000"})));
  ASSERT_EQ(holder.size(), 1u);
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  while (testing::read_text(log_).empty() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(testing::read_text(log_).empty());
  auto waiters = start_many(3, with_inside_check(contender(1, {"--max-busy", "20"})));
  for (pid_t pid : waiters) EXPECT_EQ(testing::wait_for_process(pid), 0) << pid;
  EXPECT_EQ(testing::wait_for_process(holder[0]), 0);

  auto result = verdict();
  ASSERT_TRUE(result.exclusive) << result.problem;
  EXPECT_EQ(result.total_completed(), 4);
  EXPECT_TRUE(testing::read_text(log_).starts_with("enter " + std::to_string(holder[0]) + " 0\nleave " +
                                                  std::to_string(holder[0]) + " 1\n"));
  EXPECT_EQ(counter_value(), 4);
}

}  // namespace
}  // namespace kavro::signin
