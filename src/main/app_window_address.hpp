#pragma once
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::shell {

// The argument that a new instance of the shell gets for `address`: the parser's
// normalised form of an https address on the panel host, or the page's error text.
kavro::expected<std::string, std::string> app_window_argument(std::string_view address);

}  // namespace kavro::shell
