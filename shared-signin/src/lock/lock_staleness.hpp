#pragma once
#include <chrono>

#include "kavro/platform/files.hpp"

namespace kavro::signin {

// A lock file untouched for longer than this counts as left behind by a holder that died.
inline constexpr std::chrono::seconds kAbandonedLockAge{20};

// True when `now` is more than kAbandonedLockAge after `modified`. A modification time in
// the future never counts as abandoned.
bool lock_file_is_abandoned(platform::FileTime modified, platform::FileTime now);

}  // namespace kavro::signin
