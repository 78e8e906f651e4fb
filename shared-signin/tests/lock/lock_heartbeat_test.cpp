// The holder's side of the lock: while held, the lock file is refreshed every few seconds,
// and only while it is still the holder's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "lock/device_lock.hpp"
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

}  // namespace
}  // namespace kavro::signin
