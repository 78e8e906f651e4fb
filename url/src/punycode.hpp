#pragma once
// Punycode (RFC 3492), the encoding behind "xn--" labels.
#include <optional>
#include <string>
#include <string_view>

namespace kavro::url::detail {

// Lower-case Punycode of `label`, without the "xn--" prefix.
std::optional<std::string> punycode_encode(std::u32string_view label);
// The code points that `encoded` (without "xn--") stands for; nullopt when it is malformed.
std::optional<std::u32string> punycode_decode(std::string_view encoded);

}  // namespace kavro::url::detail
