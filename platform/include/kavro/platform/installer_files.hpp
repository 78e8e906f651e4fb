#pragma once
// Installer files that the user's own pages hand over piece by piece, kept in a folder of
// the temporary folder, which every user of the machine can write to. Nothing here follows
// a link at a file's name, and every descriptor is closed before the call returns and is
// never inherited, so a program started later holds no handle of these files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "kavro/base/expected.hpp"

namespace kavro::platform {

// Creates `dir` (and missing parents) private to the user, or accepts an existing one only
// when it is a real folder of this user's that nobody else may write to. The error says
// what is wrong with it, or is the OS's description.
kavro::expected<void, std::string> ensure_private_folder(const std::filesystem::path& dir);

// Creates the file, or empties it when it is there.
kavro::expected<void, std::string> create_empty_file(const std::filesystem::path& path);

// Appends `bytes` to a file that must exist already.
kavro::expected<void, std::string> append_to_file(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes);

// The size of the file the path leads to (links followed); nullopt when unreadable.
std::optional<std::uint64_t> size_of_file(const std::filesystem::path& path);

// Lets the file's owner run it.
kavro::expected<void, std::string> make_owner_executable(const std::filesystem::path& path);

// Why nothing in the file's folder can be run, when the system says so (a file system
// mounted without execute rights); nullopt otherwise.
std::optional<std::string> execution_blocker(const std::filesystem::path& path);

}  // namespace kavro::platform
