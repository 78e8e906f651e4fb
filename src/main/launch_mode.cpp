/*
 * Scans the whole argument list for each flag in turn and gives Shell when neither is there, as
 * for an empty list.
 */
#include "launch_mode.hpp"

#include <algorithm>

namespace kavro::shell {

LaunchMode launch_mode(std::span<const std::string> args) {
  auto has = [&](std::string_view flag) {
    return std::ranges::any_of(args, [&](const std::string& a) { return a == flag; });
  };
  const bool signout = has("--kavro-signout");
  if (has("--kavro-signin-state")) return LaunchMode::SigninState;
  return signout ? LaunchMode::Signout : LaunchMode::Shell;
}

}  // namespace kavro::shell
