#include "percent_encode.hpp"

#include "ascii.hpp"

namespace kavro::url::detail {
namespace {

bool in_extra(unsigned char c, std::string_view extra) {
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool in_encode_set(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c > 0x7e) return true;
  switch (set) {
    case EncodeSet::c0_control:
      return false;
    case EncodeSet::fragment:
      return in_extra(c, " \"<>`");
    case EncodeSet::query:
      return in_extra(c, " \"#<>");
    case EncodeSet::special_query:
      return in_extra(c, " \"#<>'");
    case EncodeSet::path:
      return in_extra(c, " \"#<>?^`{}");
    case EncodeSet::userinfo:
      return in_extra(c, " \"#<>?^`{}/:;=@[\\]|");
  }
  return true;
}

void append_encoded(std::string& out, unsigned char c, EncodeSet set) {
  if (!in_encode_set(c, set)) {
    out += static_cast<char>(c);
    return;
  }
  static constexpr char hex[] = "0123456789ABCDEF";
  out += '%';
  out += hex[c >> 4];
  out += hex[c & 0x0f];
}

std::string percent_encode(std::string_view bytes, EncodeSet set) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_encoded(out, static_cast<unsigned char>(c), set);
  return out;
}

std::string percent_decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '%' && i + 2 < bytes.size() && is_hex_digit(bytes[i + 1]) &&
        is_hex_digit(bytes[i + 2])) {
      out += static_cast<char>(hex_value(bytes[i + 1]) * 16 + hex_value(bytes[i + 2]));
      i += 2;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace kavro::url::detail
