#include "kavro/signin/shared_signin_switch.hpp"

#include "kavro/base/unicode.hpp"
#include "kavro/platform/env.hpp"

namespace kavro::signin {

bool shared_signin_enabled() {
  auto value = platform::env_get("KAVRO_SHARED_SIGNIN");
  if (!value || !is_valid_utf8(*value)) return true;
  return trim_white_space(*value) != "0";
}

}  // namespace kavro::signin
