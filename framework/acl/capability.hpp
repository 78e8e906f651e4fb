#pragma once
// A capability as written: which windows, web views and execution contexts it covers and
// which permissions it grants them.
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

struct Capability {
  std::string identifier;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  bool local = false;
  std::vector<std::string> remote_patterns;
  std::vector<std::string> permissions;
};

kavro::expected<Capability, std::string> parse_capability(std::string_view json_text);

}  // namespace kavro::fw::detail
