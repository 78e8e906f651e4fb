#pragma once
#include "launch_mode.hpp"

namespace kavro::shell {

// Runs one of the two command-line sign-in modes and gives the process's exit code.
int run_signin_mode(LaunchMode mode);

}  // namespace kavro::shell
