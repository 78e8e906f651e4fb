#pragma once
#include <string_view>

namespace kavro::shell {

// Writes one line to standard error and ends the process at once with a failure status.
[[noreturn]] void fatal_stop(std::string_view message);

}  // namespace kavro::shell
