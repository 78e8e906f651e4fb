#pragma once
// The address every sign-in request and the hand-off address are built on: the scheme,
// "://" and the panel host, with no port, path or trailing "/". It is a constant of its
// own and is never derived from the address a window opens.
#include <string>

#include "kavro/config/hosts.hpp"

namespace kavro::signin {

inline const std::string& signin_base_address() {
  static const std::string base = "https://" + std::string(kavro::config::kPanelHost);
  return base;
}

}  // namespace kavro::signin
