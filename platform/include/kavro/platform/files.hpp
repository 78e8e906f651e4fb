#pragma once
// Plain files and folders: private folders, which file a path names, reading, removing
// and replacing files.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::platform {

using FileTime = std::chrono::system_clock::time_point;

// Which file a path named at one moment, and when that file was last modified.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  FileTime modified{};

  bool same_file(const FileStamp& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Creates `dir` and its missing parents. Folders created here are private to the user;
// folders that exist already keep their permissions. `dir` itself, made here or found,
// must be a folder (not a link to one) that belongs to this user and that no other user
// may write to: another user could otherwise plant or remove files in it. The error is
// the OS's description or says which of these does not hold.
kavro::expected<void, std::string> create_private_directories(const std::filesystem::path& dir);

// The stamp of the file that `path` itself names (a symbolic link is not followed);
// nullopt when there is none or it cannot be read.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// Removes the file that `path` names; false when it could not be removed.
bool remove_file(const std::filesystem::path& path);

// The whole content of a file; nullopt when it is missing or cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Puts a file holding `content` in place of `path` in one step, through a temporary file
// in the same folder, so that readers see the old or the new content and never a part.
kavro::expected<void, std::string> replace_file_atomically(const std::filesystem::path& path,
                                                           std::string_view content);

}  // namespace kavro::platform
