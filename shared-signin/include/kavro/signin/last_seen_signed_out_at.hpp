#pragma once
// The newest sign-out marker value that this process has taken account of; 0 when the
// process starts. One process-wide value, safe from any thread.
#include <cstdint>

namespace kavro::signin {

std::int64_t load_last_seen_signed_out_at();

// Replaces the value and returns the one it held before.
std::int64_t swap_last_seen_signed_out_at(std::int64_t value);

}  // namespace kavro::signin
