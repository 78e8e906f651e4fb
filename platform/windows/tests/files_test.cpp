/*
 * Exercises the file functions, OwnedFile and DirectoryGuard on real files in scratch folders.
 * Handles opened directly with CreateFileW play the part of a scanner or another reader. The
 * timing tests hold a file for 30 ms, which the file functions outlast: ten attempts with 10 ms
 * pauses between them give at least 90 ms. The test of foreign and open folders needs folders
 * prepared beforehand, at the path in KAVRO_FOLDER_FIXTURES.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <thread>

#include "kavro/platform/directory_guard.hpp"
#include "kavro/platform/files.hpp"
#include "kavro/platform/owned_file.hpp"
#include "standins.hpp"

namespace kavro::platform {
namespace {

using testing::ScratchDir;

TEST(OwnedFile, ASecondExclusiveCreateFindsTheFileThere) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  auto first = OwnedFile::create_exclusive(path, "4321\n", 0600);
  ASSERT_TRUE(first) << first.error().text;
  // The file is still held open for writing here; reading works because both sides share fully.
  EXPECT_EQ(read_file(path), "4321\n");
  auto second = OwnedFile::create_exclusive(path, "1\n", 0600);
  ASSERT_FALSE(second);
  // This flag lets a caller tell a name already taken from a real failure.
  EXPECT_TRUE(second.error().exists);
  // The text names the system's error 80 (or 183, which means the same here).
  EXPECT_TRUE(second.error().text.find("(error 80)") != std::string::npos ||
              second.error().text.find("(error 183)") != std::string::npos)
      << second.error().text;
}

TEST(OwnedFile, AFolderThatIsNotThereIsAnErrorNotAnExistingFile) {
  ScratchDir dir;
  // The parent folder is missing, so no lock exists and the caller must not conclude that somebody
  // holds one.
  auto created = OwnedFile::create_exclusive(dir.path() / "missing" / "device.lock", "", 0600);
  ASSERT_FALSE(created);
  EXPECT_FALSE(created.error().exists);
  EXPECT_FALSE(created.error().text.empty());
}

// Removing a lock file that its holder keeps open works as on Linux, and once the holder
// lets go the name can be taken again.
TEST(OwnedFile, AnotherProcessCanRemoveTheFileWhileItIsHeld) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  auto held = OwnedFile::create_exclusive(path, "1\n", 0600);
  ASSERT_TRUE(held);
  // remove_file renames the file aside before deleting it, which frees the name although the first
  // handle is still open.
  EXPECT_TRUE(remove_file(path));
  EXPECT_EQ(file_stamp(path), std::nullopt);
  auto successor = OwnedFile::create_exclusive(path, "2\n", 0600);
  ASSERT_TRUE(successor) << successor.error().text;
  EXPECT_EQ(read_file(path), "2\n");
  // Once the first holder lets go, nothing of its file is left.
  held = OwnedFile::create_exclusive(dir.path() / "other", "", 0600);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  // The two are the successor's device.lock and "other"; the renamed file went when the assignment
  // closed its last handle.
  EXPECT_EQ(entries, 2u);
}

// A scanner opens a new file without sharing for a moment; removing it waits that out.
TEST(RemoveFile, WaitsOutAScannerThatHoldsTheFileBriefly) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  // The temporary owner is gone at the end of this statement. A write handle still open would make
  // the scanner's unshared open below fail.
  ASSERT_TRUE(OwnedFile::create_exclusive(path, "1\n", 0600));
  // Share mode 0 makes attempts to rename or delete the file fail until this handle is closed.
  HANDLE scanner = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
  std::thread done([scanner] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    CloseHandle(scanner);
  });
  const bool removed = remove_file(path);
  done.join();
  EXPECT_TRUE(removed);
  EXPECT_EQ(file_stamp(path), std::nullopt);
}

TEST(RemoveFile, AReadOnlyFileStaysUnderItsName) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  ASSERT_TRUE(OwnedFile::create_exclusive(path, "1\n", 0600));
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // A read-only file can be renamed but not deleted, so remove_file has to move it back under its
  // old name.
  EXPECT_FALSE(remove_file(path));
  EXPECT_EQ(read_file(path), "1\n");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(remove_file(path));
  // Nothing is left to rename, and a missing file counts as not removed.
  EXPECT_FALSE(remove_file(path));
}

TEST(OwnedFile, TouchRefreshesItsOwnFilesTime) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  auto held = OwnedFile::create_exclusive(path, "", 0600);
  ASSERT_TRUE(held);
  // Age the file by a minute through another handle, then refresh it through the owner.
  HANDLE other = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  // File times count units of 100 ns, so 10,000,000 make a second and 60 times that a minute.
  ticks.QuadPart -= 60ull * 10'000'000ull;
  FILETIME old{ticks.LowPart, ticks.HighPart};
  ASSERT_TRUE(SetFileTime(other, nullptr, nullptr, &old));
  CloseHandle(other);
  const auto aged = file_stamp(path);
  ASSERT_TRUE(aged);
  const auto before_touch = std::chrono::system_clock::now();
  // The file was aged by 60 seconds; asking for only 50 leaves room for differences between the
  // clocks.
  EXPECT_LT(aged->modified, before_touch - std::chrono::seconds(50));
  ASSERT_TRUE(held->touch());
  const auto fresh = file_stamp(path);
  ASSERT_TRUE(fresh);
  // The two seconds of slack allow for a file time slightly behind the system clock.
  EXPECT_GT(fresh->modified, before_touch - std::chrono::seconds(2));
  // Refreshing the time must not change the identity recorded at creation, by which an owner knows
  // its file.
  EXPECT_TRUE(fresh->same_file(held->created()));
}

TEST(FileStamp, TellsAReplacedFileFromTheOriginal) {
  ScratchDir dir;
  const auto path = dir.path() / "device.lock";
  auto held = OwnedFile::create_exclusive(path, "", 0600);
  ASSERT_TRUE(held);
  const auto original = file_stamp(path);
  ASSERT_TRUE(original);
  EXPECT_TRUE(original->same_file(held->created()));
  // Still held, so the successor cannot be given the removed file's number.
  ASSERT_TRUE(remove_file(path));
  auto successor = OwnedFile::create_exclusive(path, "", 0600);
  ASSERT_TRUE(successor);
  const auto replaced = file_stamp(path);
  ASSERT_TRUE(replaced);
  // The path is the same but the file is not, so identity has to come from the file itself and not
  // from its name.
  EXPECT_FALSE(replaced->same_file(*original));
  EXPECT_EQ(file_stamp(dir.path() / "nothing"), std::nullopt);
}

// Another application reading the marker holds it for a moment; the replacement waits
// that moment out instead of failing.
TEST(ReplaceFileAtomically, WaitsOutAReaderThatHoldsTheFileBriefly) {
  ScratchDir dir;
  const auto path = dir.path() / "signed-out-at";
  ASSERT_TRUE(replace_file_atomically(path, "1\n"));
  // This reader shares everything, deletion included, unlike the scanner above.
  HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread closer([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    CloseHandle(reader);
  });
  auto replaced = replace_file_atomically(path, "1767000000000\n");
  closer.join();
  ASSERT_TRUE(replaced) << replaced.error();
  EXPECT_EQ(read_file(path), "1767000000000\n");
  // No temporary file is left beside it.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(CreatePrivateDirectories, MakesEveryParentAndRefusesAFileInTheWay) {
  ScratchDir dir;
  EXPECT_TRUE(create_private_directories(dir.path() / "a" / "b" / "c"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b" / "c"));
  // Folders that already exist are a success, so the call can be repeated.
  EXPECT_TRUE(create_private_directories(dir.path() / "a" / "b"));
  std::ofstream(dir.path() / "file") << "x";
  // A plain file stands where a parent folder would have to be, so nothing can be made below it.
  auto blocked = create_private_directories(dir.path() / "file" / "sub");
  ASSERT_FALSE(blocked);
  EXPECT_FALSE(blocked.error().empty());
}

// The folder itself must be the user's own, found or made; below it new folders may go.
TEST(CreatePrivateDirectories, RefusesAFolderOfAnotherUserOneOpenToOthersAndALink) {
  const std::filesystem::path fixtures(KAVRO_FOLDER_FIXTURES);
  struct Case {
    const char* folder;
    const char* error;  // nullptr: accepted
  };
  // Only the folder asked for is judged, not those above it: "open" is refused, yet "open\new" is
  // accepted. The "new" folders may remain from an earlier run, and both making and finding them
  // must succeed.
  const Case cases[] = {
      {"mine", nullptr},
      {"mine\\new", nullptr},
      {"open\\new", nullptr},
      {"others", "the folder belongs to another user"},
      {"open", "other users may write to the folder"},
      {"link", "not a folder of its own"},
  };
  for (const auto& c : cases) {
    auto made = create_private_directories(fixtures / c.folder);
    if (!c.error) {
      // The message is built only when the check fails, so error() is not called on a success.
      EXPECT_TRUE(made) << c.folder << ": " << made.error();
    } else {
      ASSERT_FALSE(made) << c.folder;
      EXPECT_EQ(made.error(), c.error) << c.folder;
    }
  }
}

TEST(DirectoryGuard, ExcludesAnotherHolderUntilReleased) {
  ScratchDir dir;
  {
    auto first = DirectoryGuard::try_lock(dir.path());
    ASSERT_EQ(first.state(), DirectoryGuard::State::Held);
    EXPECT_EQ(DirectoryGuard::try_lock(dir.path()).state(), DirectoryGuard::State::Busy);
    auto moved = std::move(first);
    // Moving the guard must hand the lock over without releasing it, and the failed attempt before
    // it must not have released it either.
    EXPECT_EQ(DirectoryGuard::try_lock(dir.path()).state(), DirectoryGuard::State::Busy);
  }
  // The guard that took over the lock went out of scope with the block, which frees the folder.
  EXPECT_EQ(DirectoryGuard::try_lock(dir.path()).state(), DirectoryGuard::State::Held);
  // A folder that cannot be locked at all is reported apart from one that somebody else holds.
  EXPECT_EQ(DirectoryGuard::try_lock(dir.path() / "missing").state(),
            DirectoryGuard::State::Unsupported);
}

}  // namespace
}  // namespace kavro::platform
