#pragma once
#include <string>
#include <string_view>

namespace kavro::url::detail {

// Decodes and re-encodes UTF-8 as the Encoding Standard's decoder does: each maximal
// invalid subsequence becomes U+FFFD, so the result is always valid UTF-8.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace kavro::url::detail
