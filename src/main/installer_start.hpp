#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kavro/platform/process.hpp"

namespace kavro::shell {

// How an installer file is started: the program, its arguments and how.
struct InstallerStart {
  std::string program;
  std::vector<std::string> args;
  platform::ProcessOptions options;
  bool needs_execute_bit = false;  // the file itself is the program
};

// Chosen by the file name's ending in lower case: a Windows installer through "cmd start",
// an AppImage as the program itself, anything else (a Debian package) through "xdg-open".
InstallerStart installer_start(const std::filesystem::path& path);

}  // namespace kavro::shell
