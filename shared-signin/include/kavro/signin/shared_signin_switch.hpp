#pragma once

namespace kavro::signin {

// False only when KAVRO_SHARED_SIGNIN, trimmed of white space, is exactly "0". Reads the
// environment afresh on every call.
bool shared_signin_enabled();

}  // namespace kavro::signin
