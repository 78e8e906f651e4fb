#include "signin_modes.hpp"

#include <cstdio>

namespace kavro::shell {

// The shared sign-in is not part of this build yet; saying so beats printing a state
// that was never read or reporting a sign-out that did not happen.
int run_signin_mode(LaunchMode mode) {
  const char* flag = mode == LaunchMode::SigninState ? "--kavro-signin-state" : "--kavro-signout";
  std::fprintf(stderr, "%s: the shared sign-in is not available in this build\n", flag);
  return 2;
}

}  // namespace kavro::shell
