#pragma once
// Ends the shared sign-in for every application of the maker on this machine: the
// session at the panel server, the shared record and a newer sign-out marker.
#include "kavro/base/expected.hpp"
#include "kavro/signin/signin_context.hpp"
#include "kavro/signin/signin_error.hpp"

namespace kavro::signin {

// True when a valid record was found and removed, false when there was none; Busy when
// the device lock was not taken, NoVault when the store could not be read or cleared.
kavro::expected<bool, SigninError> sign_out_shared(const SigninContext& ctx);

}  // namespace kavro::signin
