#pragma once
#include <cstdint>

namespace kavro::signin {

// Wall-clock milliseconds since the Unix epoch, truncated; 0 for a clock before 1970.
std::int64_t now_ms();

}  // namespace kavro::signin
