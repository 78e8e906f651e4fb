#pragma once
// The two steps of create_private_directories that each system does its own way, and the
// refusals both word alike.
#include <filesystem>
#include <string>

#include "kavro/base/expected.hpp"

namespace kavro::platform::detail {

inline constexpr const char* kNotOwnFolder = "not a folder of its own";
inline constexpr const char* kOtherUsersFolder = "the folder belongs to another user";
inline constexpr const char* kFolderOpenToOthers = "other users may write to the folder";

// Creates `dir` and its missing parents, each new one private to the user.
kavro::expected<void, std::string> make_directories(const std::filesystem::path& dir);
// Fails with one of the texts above, or the system's, unless `dir` is a folder of the user's
// own that no other user may write to.
kavro::expected<void, std::string> check_own_directory(const std::filesystem::path& dir);

}  // namespace kavro::platform::detail
