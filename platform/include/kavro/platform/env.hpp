#pragma once
// The process environment and the user's folders.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavro::platform {

// The variable's value as the OS holds it (bytes on Linux; UTF-8 on Windows, where a
// value that is not valid UTF-16 reads as absent). nullopt when the variable is absent.
std::optional<std::string> env_get(std::string_view name);

// Sets a variable of this process. Returns false when the OS refuses.
bool env_set(std::string_view name, std::string_view value);

// The OS's folder for temporary files.
std::filesystem::path temp_dir();

}  // namespace kavro::platform
