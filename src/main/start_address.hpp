#pragma once
#include <span>
#include <string>
#include <string_view>

namespace kavro::shell {

// True when `address` parses as an absolute URL with the scheme https and the panel
// address's host (ports, paths and user information are not compared).
bool is_panel_host_https(std::string_view address);

// Argument 1 exactly as written when it is an https address on the panel host,
// otherwise the panel address. Later arguments are never looked at.
std::string choose_start_address(std::span<const std::string> args);

}  // namespace kavro::shell
