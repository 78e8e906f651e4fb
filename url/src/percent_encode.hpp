#pragma once
// Percent-encode sets of the URL Standard, applied to UTF-8 bytes: every byte of a
// non-ASCII code point is outside ASCII and so is encoded by every set.
#include <string>
#include <string_view>

namespace kavro::url::detail {

enum class EncodeSet {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
};

bool in_encode_set(unsigned char byte, EncodeSet set);
// Appends `byte` to `out`, percent-encoded when it is in `set`.
void append_encoded(std::string& out, unsigned char byte, EncodeSet set);
std::string percent_encode(std::string_view bytes, EncodeSet set);
std::string percent_decode(std::string_view bytes);

}  // namespace kavro::url::detail
