#pragma once
// The URL Standard's host parser: domains, IPv4 and IPv6 addresses, and opaque hosts.
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::url::detail {

// Returns the serialised host. `is_opaque` is true for URLs of non-special schemes.
kavro::expected<std::string, std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace kavro::url::detail
