#pragma once
#include <string>
#include <string_view>

#include "kavro/base/unicode.hpp"

namespace kavro::url::detail {

// Decodes and re-encodes UTF-8 as the Encoding Standard's decoder does: each maximal
// invalid subsequence becomes U+FFFD, so the result is always valid UTF-8.
std::string to_valid_utf8(std::string_view bytes);

// Code points of text that is already valid UTF-8.
std::u32string decode_valid_utf8(std::string_view text);
using kavro::append_utf8;

}  // namespace kavro::url::detail
