#pragma once
// The URL Standard's "domain to ASCII" with beStrict false.
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::url::detail {

// `domain` is valid UTF-8. The result is lower-case ASCII, never empty, and free of
// forbidden domain code points.
kavro::expected<std::string, std::string> domain_to_ascii(std::string_view domain);

bool is_forbidden_host_code_point(char c);
bool is_forbidden_domain_code_point(char c);

}  // namespace kavro::url::detail
