#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lock/device_lock.hpp"
#include "temp_folder.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

std::string own_pid_line() { return std::to_string(::getpid()) + "\n"; }

TEST(DeviceLockTaking, CreatesPrivateFoldersAndAPrivateLockFileWithThePid) {
  TempFolder root;
  const auto dir = root.path() / "outer" / "kavro-signin-test";
  auto lock = acquire_device_lock(dir, 0ms);
  ASSERT_TRUE(lock.has_value());
  EXPECT_TRUE(lock->held());
  EXPECT_EQ(lock->path(), dir / "device.lock");
  EXPECT_EQ(testing::read_text(dir / "device.lock"), own_pid_line());
  EXPECT_EQ(testing::permission_bits(dir), 0700u);
  EXPECT_EQ(testing::permission_bits(root.path() / "outer"), 0700u);
  EXPECT_EQ(testing::permission_bits(dir / "device.lock"), 0600u);

  release_device_lock(*lock);
  EXPECT_FALSE(lock->held());
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(DeviceLockTaking, LeavesThePermissionsOfAnExistingFolder) {
  TempFolder root;
  ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
  auto lock = acquire_device_lock(root.path(), 0ms);
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(testing::permission_bits(root.path()), 0755u);
}

// A failure that carries a text is reported at once; only a time-out carries none.
TEST(DeviceLockTaking, FailsAtOnceWithATextWhenTheFolderCannotBeCreated) {
  TempFolder root;
  const auto blocker = root.path() / "a-file";
  ASSERT_TRUE(testing::write_text(blocker, "x"));
  for (const auto& dir : {blocker, blocker / "below"}) {
    auto lock = acquire_device_lock(dir, 60s);
    ASSERT_FALSE(lock.has_value()) << dir;
    ASSERT_TRUE(lock.error().text.has_value()) << dir;
    EXPECT_FALSE(lock.error().text->empty());
  }
  EXPECT_EQ(testing::read_text(blocker), "x");
}

// Another user could plant or remove files in a folder that is not the user's own, that
// others may write to, or that a link points to; it is refused like one that cannot be
// made, at once and without a lock file.
TEST(DeviceLockTaking, RefusesAFolderThatIsNotPrivatelyTheUsers) {
  TempFolder root;
  const auto private_dir = root.path() / "private";
  ASSERT_EQ(::mkdir(private_dir.c_str(), 0700), 0);
  std::vector<std::filesystem::path> refused;
  for (const auto& [name, mode] : {std::pair{"group_writable", 0770}, {"others_writable", 0703}}) {
    const auto dir = root.path() / name;
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.c_str(), static_cast<mode_t>(mode)), 0);
    refused.push_back(dir);
  }
  refused.push_back(root.path() / "link");
  std::filesystem::create_directory_symlink(private_dir, refused.back());
  if (::geteuid() == 0) {
    refused.push_back(root.path() / "someone_elses");
    ASSERT_EQ(::mkdir(refused.back().c_str(), 0700), 0);
    ASSERT_EQ(::chown(refused.back().c_str(), 65534, 65534), 0);
  } else {
    refused.push_back("/");  // root's, and not writable by this user
  }
  for (const auto& dir : refused) {
    const auto started = std::chrono::steady_clock::now();
    auto lock = acquire_device_lock(dir, 60s);
    ASSERT_FALSE(lock.has_value()) << dir;
    EXPECT_TRUE(lock.error().text.has_value()) << dir;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << dir;
    EXPECT_FALSE(std::filesystem::exists(dir / "device.lock")) << dir;
  }
  auto lock = acquire_device_lock(private_dir, 0ms);
  EXPECT_TRUE(lock.has_value());
}

// A folder under the lock's name stands for an abandoned lock that cannot be removed.
TEST(DeviceLockTaking, WaitsOutAnAbandonedLockThatCannotBeRemoved) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  std::filesystem::create_directory(lock_path);
  ASSERT_TRUE(testing::set_age(lock_path, 60s));
  auto lock = acquire_device_lock(dir.path(), 100ms);
  ASSERT_FALSE(lock.has_value());
  EXPECT_FALSE(lock.error().text.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(lock_path));
}

struct LiveLockCase {
  const char* label;
  std::chrono::seconds age;  // negative: dated in the future
};

class DeviceLockWaiting : public ::testing::TestWithParam<LiveLockCase> {};

// A fresh lock file and one dated in the future are both live: the caller waits out its
// time-out, gets no text, and the file stays exactly as it was.
TEST_P(DeviceLockWaiting, WaitsOutALiveLockAndLeavesIt) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  ASSERT_TRUE(testing::write_text(lock_path, "4321\n"));
  ASSERT_TRUE(testing::set_age(lock_path, GetParam().age));
  const auto inode = testing::inode_of(lock_path);

  const auto started = std::chrono::steady_clock::now();
  auto lock = acquire_device_lock(dir.path(), 200ms);
  const auto waited = std::chrono::steady_clock::now() - started;

  ASSERT_FALSE(lock.has_value());
  EXPECT_FALSE(lock.error().text.has_value());
  EXPECT_GE(waited, 200ms);
  EXPECT_EQ(testing::inode_of(lock_path), inode);
  EXPECT_EQ(testing::read_text(lock_path), "4321\n");
}

INSTANTIATE_TEST_SUITE_P(Ages, DeviceLockWaiting,
                         ::testing::Values(LiveLockCase{"fresh", 0s},
                                           LiveLockCase{"nineteen_seconds_old", 19s},
                                           LiveLockCase{"future_dated", -3600s}),
                         [](const auto& test_case) { return std::string(test_case.param.label); });

// A zero time-out allows one attempt only, so success proves the takeover needs no pause.
TEST(DeviceLockTakeover, TakesAnAbandonedLockAtOnce) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  ASSERT_TRUE(testing::write_text(lock_path, "4321\n"));
  ASSERT_TRUE(testing::set_age(lock_path, 21s));

  auto lock = acquire_device_lock(dir.path(), 0ms);
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(testing::read_text(lock_path), own_pid_line());
  EXPECT_EQ(testing::permission_bits(lock_path), 0600u);
}

TEST(DeviceLockTakeover, IsNotReentrant) {
  TempFolder dir;
  auto first = acquire_device_lock(dir.path(), 0ms);
  ASSERT_TRUE(first.has_value());
  auto second = acquire_device_lock(dir.path(), 100ms);
  ASSERT_FALSE(second.has_value());
  EXPECT_FALSE(second.error().text.has_value());
  EXPECT_TRUE(first->held());
}

TEST(DeviceLockRelease, LeavesASuccessorsLockInPlace) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  auto lock = acquire_device_lock(dir.path(), 0ms);
  ASSERT_TRUE(lock.has_value());
  // Another contender took the lock over and made its own file under the same name.
  ASSERT_TRUE(std::filesystem::remove(lock_path));
  ASSERT_TRUE(testing::write_text(lock_path, "777\n"));

  release_device_lock(*lock);
  EXPECT_FALSE(lock->held());
  EXPECT_EQ(testing::read_text(lock_path), "777\n");
}

TEST(DeviceLockRelease, IsSafeTwiceAndWhenTheFileIsGone) {
  TempFolder dir;
  auto lock = acquire_device_lock(dir.path(), 0ms);
  ASSERT_TRUE(lock.has_value());
  ASSERT_TRUE(std::filesystem::remove(lock->path()));
  release_device_lock(*lock);
  release_device_lock(*lock);
  EXPECT_FALSE(lock->held());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "device.lock"));
}

TEST(DeviceLockRelease, HappensWhenTheGuardEndsAndFollowsAMove) {
  TempFolder dir;
  const auto lock_path = dir.path() / "device.lock";
  {
    auto lock = acquire_device_lock(dir.path(), 0ms);
    ASSERT_TRUE(lock.has_value());
    DeviceLock moved = std::move(*lock);
    EXPECT_FALSE(lock->held());
    EXPECT_TRUE(moved.held());
    release_device_lock(*lock);
    EXPECT_TRUE(std::filesystem::exists(lock_path));
  }
  EXPECT_FALSE(std::filesystem::exists(lock_path));
  auto again = acquire_device_lock(dir.path(), 0ms);
  EXPECT_TRUE(again.has_value());
}

// Two jobs of one process wait for each other exactly as two processes do.
TEST(DeviceLockThreads, ThreadsOfOneProcessTakeTurns) {
  TempFolder dir;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> failures{0};
  int turns = 0;  // guarded by the device lock alone
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        auto lock = acquire_device_lock(dir.path(), 10s);
        if (!lock) {
          failures.fetch_add(1);
          continue;
        }
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        int seen = turns;
        std::this_thread::yield();
        turns = seen + 1;
        inside.fetch_sub(1);
        release_device_lock(*lock);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(turns, 4 * 50);
}

}  // namespace
}  // namespace kavro::signin
