/*
 * Exercises the device lock on Windows through real files, clocks and processes. Most tests make a
 * temporary folder, take the lock there and measure how long that took, because a wrong wait is as
 * much a failure as a wrong result. Planted lock files of chosen ages stand in for other holders
 * and separate an abandoned lock from a live one. A final lock test lets several processes compete
 * and reads their shared log, and the last test covers the default folder when no environment
 * variable names one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "kavro/platform/env.hpp"
#include "kavro/platform/files.hpp"
#include "kavro/platform/process.hpp"
#include "lock/device_lock.hpp"
#include "kavro/signin/signin_dir.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Folder {
 public:
  // The process id and test name keep parallel runs apart. The path is only cleared, not created:
  // tests that plant files create it themselves, while others leave that to acquire_device_lock.
  Folder() {
    path_ = platform::temp_dir() / ("kavro-lock-" + std::to_string(GetCurrentProcessId()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
  }
  ~Folder() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A lock file as a stuck holder leaves it: still open, with its time set `age` ago.
HANDLE plant_lock_file(const std::filesystem::path& path, std::chrono::seconds age) {
  // FILE_SHARE_DELETE lets others delete the file while this handle is open; without it a takeover
  // would hit a sharing violation. CREATE_NEW fails if the file exists, so an old one is never
  // reused.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  DWORD written = 0;
  WriteFile(file, "4321\n", 5, &written, nullptr);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  // FILETIME counts steps of 100 nanoseconds, 10,000,000 a second, so 21s becomes 210,000,000. The
  // count is unsigned, hence the absolute value here and the choice between adding and subtracting
  // below; -60s lands a minute ahead.
  const auto offset = static_cast<ULONGLONG>(std::chrono::abs(age).count()) * 10'000'000ull;
  ticks.QuadPart = age.count() >= 0 ? ticks.QuadPart - offset : ticks.QuadPart + offset;
  FILETIME when{ticks.LowPart, ticks.HighPart};
  SetFileTime(file, nullptr, nullptr, &when);
  return file;
}

TEST(WindowsDeviceLock, TakesAndReleasesTheLockFileWithThePid) {
  Folder folder;
  const auto dir = folder.path() / "outer" / "kavro-signin-test";
  auto lock = acquire_device_lock(dir, 0ms);
  ASSERT_TRUE(lock);
  EXPECT_EQ(platform::read_file(dir / "device.lock"),
            std::to_string(GetCurrentProcessId()) + "\n");
  release_device_lock(*lock);
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
}

// The holder keeps its file open; Windows must still let a contender remove it once it
// looks abandoned, and the name must be free at once.
TEST(WindowsDeviceLock, TakesOverAnAbandonedFileThatItsHolderStillHoldsOpen) {
  Folder folder;
  std::filesystem::create_directories(folder.path());
  // 21s counts as abandoned while 19s in the next test does not, so the two tests enclose the age
  // limit.
  HANDLE stuck = plant_lock_file(folder.path() / "device.lock", 21s);
  ASSERT_NE(stuck, INVALID_HANDLE_VALUE);
  const auto started = Clock::now();
  auto lock = acquire_device_lock(folder.path(), 3s);
  const auto waited = Clock::now() - started;
  // Closed before the assertion, which would leave the function on failure and keep the handle
  // open.
  CloseHandle(stuck);
  ASSERT_TRUE(lock);
  EXPECT_LT(waited, 1s);
  EXPECT_EQ(platform::read_file(folder.path() / "device.lock"),
            std::to_string(GetCurrentProcessId()) + "\n");
}

TEST(WindowsDeviceLock, WaitsOutALiveOrFutureDatedLockAndLeavesIt) {
  // A fresh file, one just short of abandoned, and one dated a minute ahead, whose negative age
  // must not pass for a great one.
  for (const auto age : {0s, 19s, -60s}) {
    Folder folder;
    std::filesystem::create_directories(folder.path());
    HANDLE holder = plant_lock_file(folder.path() / "device.lock", age);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto started = Clock::now();
    auto lock = acquire_device_lock(folder.path(), 400ms);
    const auto waited = Clock::now() - started;
    CloseHandle(holder);
    ASSERT_FALSE(lock) << age.count();
    // Running out of time carries no error text, whereas a folder that can't be made does, as the
    // next test checks.
    EXPECT_FALSE(lock.error().text.has_value());
    EXPECT_GE(waited, 400ms);
    EXPECT_LT(waited, 3s);
    EXPECT_EQ(platform::read_file(folder.path() / "device.lock"), "4321\n");
  }
}

TEST(WindowsDeviceLock, AFileWhereTheFolderShouldBeFailsAtOnce) {
  Folder folder;
  std::filesystem::create_directories(folder.path());
  ASSERT_TRUE(platform::replace_file_atomically(folder.path() / "a-file", "x"));
  const auto started = Clock::now();
  auto lock = acquire_device_lock(folder.path() / "a-file" / "below", 5s);
  ASSERT_FALSE(lock);
  EXPECT_TRUE(lock.error().text.has_value());
  EXPECT_LT(Clock::now() - started, 1s);
}

TEST(WindowsDeviceLock, IsNotReentrant) {
  Folder folder;
  auto first = acquire_device_lock(folder.path(), 0ms);
  ASSERT_TRUE(first);
  const auto started = Clock::now();
  auto second = acquire_device_lock(folder.path(), 200ms);
  EXPECT_FALSE(second);
  EXPECT_GE(Clock::now() - started, 200ms);
}

// Real processes, each taking the lock in turn: the log must show one holder at a time.
TEST(WindowsDeviceLock, ContenderProcessesHoldItOneAtATime) {
  Folder folder;
  std::filesystem::create_directories(folder.path());
  const auto log = folder.path() / "holders.log";
  constexpr int kProcesses = 6;
  constexpr int kTurns = 15;
  std::vector<std::thread> runners;
  // Separate values tell failures apart: -1 if the runner stored nothing, -2 if the process could
  // not be run, otherwise its exit code.
  std::vector<int> codes(kProcesses, -1);
  for (int i = 0; i < kProcesses; ++i) {
    runners.emplace_back([&, i] {
      auto run = platform::run_captured(
          KAVRO_LOCK_CONTENDER,
          {(folder.path() / "dir").string(), std::to_string(kTurns), log.string()});
      codes[static_cast<std::size_t>(i)] = run ? run->exit_code : -2;
    });
  }
  for (auto& runner : runners) runner.join();
  for (int code : codes) EXPECT_EQ(code, 0);
  std::istringstream lines(platform::read_file(log).value_or(""));
  std::string in;
  std::string out;
  int turns = 0;
  // Reads the log in pairs: "in X" must be followed directly by "out X" with the same X. Two
  // holders at once would put a second "in" where the "out" belongs. Six processes with 15 turns
  // give 90 pairs.
  while (std::getline(lines, in)) {
    ASSERT_TRUE(in.starts_with("in ")) << in;
    ASSERT_TRUE(std::getline(lines, out));
    EXPECT_EQ(out, "out " + in.substr(3));
    ++turns;
  }
  EXPECT_EQ(turns, kProcesses * kTurns);
}

TEST(WindowsSigninDir, WithoutHomeItIsTheFixedNameInTheTemporaryFolder) {
  // Saved because the loop removes HOME for the whole process, and later tests may need it.
  const auto home = platform::env_get("HOME");
  for (const char* name : {"HOME", "KAVRO_SIGNIN_DIR", "XDG_RUNTIME_DIR"}) {
    SetEnvironmentVariableA(name, nullptr);
  }
  EXPECT_EQ(signin_dir(), platform::temp_dir() / "kavro-signin-84222325");
  if (home) platform::env_set("HOME", *home);
}

}  // namespace
}  // namespace kavro::signin
