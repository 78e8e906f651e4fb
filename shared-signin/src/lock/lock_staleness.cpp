#include "lock/lock_staleness.hpp"

namespace kavro::signin {

bool lock_file_is_abandoned(platform::FileTime modified, platform::FileTime now) {
  if (now < modified) return false;
  return now - modified > kAbandonedLockAge;
}

}  // namespace kavro::signin
