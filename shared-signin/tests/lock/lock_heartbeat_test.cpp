// The holder's side of the lock: while held, the lock file is refreshed every few seconds,
// and only while it is still the holder's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "lock/device_lock.hpp"
#include "lock/lock_heartbeat.hpp"
#include "temp_folder.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

std::chrono::system_clock::duration age_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::chrono::hours(24);
  auto modified = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return std::chrono::system_clock::now().time_since_epoch() -
         std::chrono::duration_cast<std::chrono::system_clock::duration>(modified);
}

TEST(DeviceLockHeartbeat, RefreshesTheOwnFileAndNeverASuccessors) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  auto lock = acquire_device_lock(dir.path(), 0ms);
  ASSERT_TRUE(lock.has_value());

  // Aged as if the holder had been at work for 15 s; the heartbeat makes it fresh again.
  ASSERT_TRUE(testing::set_age(lock_path, 15s));
  const auto give_up = std::chrono::steady_clock::now() + 15s;
  while (age_of(lock_path) > 10s && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(age_of(lock_path), 10s);

  // A successor's file under the same name is left to age.
  ASSERT_TRUE(std::filesystem::remove(lock_path));
  ASSERT_TRUE(testing::write_text(lock_path, "777\n"));
  ASSERT_TRUE(testing::set_age(lock_path, 60s));
  std::this_thread::sleep_for(11s);
  EXPECT_GT(age_of(lock_path), 60s);
  EXPECT_TRUE(lock->held());
  release_device_lock(*lock);
  EXPECT_EQ(testing::read_text(lock_path), "777\n");
}

// A holder stuck for good must not keep its lock for good: past the ceiling the beats end,
// and the lock file ages out as the file rules say.
TEST(DeviceLockHeartbeat, StopsBeatingAtItsCeiling) {
  std::atomic<int> beats{0};
  const auto started = std::chrono::steady_clock::now();
  LockHeartbeat heartbeat(20ms, 1000ms, [&] { ++beats; });
  const auto give_up = started + 10s;
  while (beats.load() == 0 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GT(beats.load(), 0);
  std::this_thread::sleep_until(started + 1500ms);
  const int at_ceiling = beats.load();
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(beats.load(), at_ceiling);
  EXPECT_LE(at_ceiling, 1000 / 20 + 1);
}

}  // namespace
}  // namespace kavro::signin
