#include "kavro/platform/installer_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavro::platform {
namespace {

namespace fs = std::filesystem;

class InstallerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavro-installer-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path at(const char* name) const { return root_ / name; }

  fs::path root_;
};

unsigned mode_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(InstallerFiles, ANewFolderIsPrivateToTheUser) {
  const auto dir = at("parent") / "kavro-update";
  ASSERT_TRUE(ensure_private_folder(dir));
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_TRUE(ensure_private_folder(dir)) << "a second call accepts its own folder";
}

// As the temporary folder is: open to every user, with the sticky bit.
TEST_F(InstallerFiles, TheFolderMayLieInAFolderThatEveryUserMayWriteTo) {
  const auto shared = at("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const auto dir = shared / "kavro-update";
  auto made = ensure_private_folder(dir);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(mode_of(shared), 01777u);
}

TEST_F(InstallerFiles, AnExistingFolderIsRefusedWhenOthersCouldPlantFilesInIt) {
  struct Case {
    unsigned mode;
    bool accepted;
  };
  // Readable by others is no danger to the files; writable by others is.
  const Case cases[] = {{0700, true}, {0755, true}, {0777, false}, {0770, false}, {0703, false}};
  for (const auto& c : cases) {
    const auto dir = at("kavro-update");
    fs::remove_all(dir);
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
    auto checked = ensure_private_folder(dir);
    EXPECT_EQ(checked.has_value(), c.accepted) << std::oct << c.mode;
    if (!c.accepted && !checked) {
      EXPECT_EQ(checked.error(), "the update folder " + dir.string() + " is open to other users");
    }
    EXPECT_EQ(mode_of(dir), c.mode) << "a refused folder is left as it is";
  }
}

TEST_F(InstallerFiles, AFolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  const auto dir = at("kavro-update");
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  auto checked = ensure_private_folder(dir);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "the update folder " + dir.string() + " belongs to another user");
}

TEST_F(InstallerFiles, ALinkOrAFileInThePlaceOfTheFolderIsRefused) {
  ASSERT_EQ(::mkdir(at("elsewhere").c_str(), 0700), 0);
  fs::create_directory_symlink(at("elsewhere"), at("kavro-update"));
  auto linked = ensure_private_folder(at("kavro-update"));
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error(), "the update folder " + at("kavro-update").string() + " is a link");

  write_text(at("plain"), "x");
  auto file = ensure_private_folder(at("plain"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "the update folder " + at("plain").string() + " is not a folder");
}

TEST_F(InstallerFiles, APlantedLinkAtTheFileNameIsNeverWrittenThrough) {
  write_text(at("victim"), "precious");
  fs::create_symlink(at("victim"), at("kavro.deb"));
  auto created = create_empty_file(at("kavro.deb"));
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), "Too many levels of symbolic links");
  auto appended = append_to_file(at("kavro.deb"), bytes_of("evil"));
  ASSERT_FALSE(appended);
  EXPECT_FALSE(make_owner_executable(at("kavro.deb")));
  EXPECT_EQ(read_text(at("victim")), "precious");
  EXPECT_EQ(mode_of(at("victim")) & S_IXUSR, 0u);
}

TEST_F(InstallerFiles, CreateEmptiesAndAppendAddsWithoutLeavingADescriptorOpen) {
  const auto file = at("kavro.deb");
  const std::size_t before = open_descriptors();
  ASSERT_TRUE(create_empty_file(file));
  ASSERT_TRUE(append_to_file(file, bytes_of("abc")));
  ASSERT_TRUE(append_to_file(file, bytes_of("def")));
  EXPECT_EQ(read_text(file), "abcdef");
  EXPECT_EQ(size_of_file(file), 6u);
  ASSERT_TRUE(create_empty_file(file));
  EXPECT_EQ(size_of_file(file), 0u);
  ASSERT_TRUE(make_owner_executable(file));
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(InstallerFiles, AppendingToAMissingFileFailsAndCreatesNothing) {
  auto appended = append_to_file(at("gone.deb"), bytes_of("abc"));
  ASSERT_FALSE(appended);
  EXPECT_EQ(appended.error(), "No such file or directory");
  EXPECT_FALSE(fs::exists(at("gone.deb")));
  EXPECT_FALSE(size_of_file(at("gone.deb")));
}

TEST_F(InstallerFiles, TheOwnerGetsTheExecuteBitAndNothingElseChanges) {
  const auto file = at("Kavro.AppImage");
  ASSERT_TRUE(create_empty_file(file));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(make_owner_executable(file));
  EXPECT_EQ(mode_of(file), 0740u);
}

}  // namespace
}  // namespace kavro::platform
