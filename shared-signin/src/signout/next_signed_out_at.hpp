#pragma once
#include <cstdint>

namespace kavro::signin {

// The marker value that follows `previous` at time `now`: newer than the one before,
// and at least the current time.
std::int64_t next_signed_out_at(std::int64_t previous, std::int64_t now);

}  // namespace kavro::signin
