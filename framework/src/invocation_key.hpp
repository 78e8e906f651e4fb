#pragma once
#include <string>

namespace kavro::fw::detail {

// A fresh key from the kernel's random source: 128 bits as 32 lower-case hex digits.
std::string new_invocation_key();

}  // namespace kavro::fw::detail
