#pragma once
#include <span>
#include <string>

namespace kavro::shell {

enum class LaunchMode { Shell, SigninState, Signout };

// The sign-in flags match only whole, byte for byte, anywhere on the command line
// (argument 0 included); the state flag wins over the sign-out flag.
LaunchMode launch_mode(std::span<const std::string> args);

}  // namespace kavro::shell
