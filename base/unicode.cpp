#include "kavro/base/unicode.hpp"

#include <optional>

namespace kavro {
namespace {

// One code point from the front of `bytes`, or nullopt for an invalid sequence; `used`
// is the number of bytes consumed. An invalid sequence is the longest prefix that could
// still have begun a valid one (at least one byte), as the Encoding Standard's decoder
// reads it, so each such sequence becomes exactly one U+FFFD.
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& used) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  used = 1;
  if (lead < 0x80) return lead;
  std::size_t needed = 0;
  char32_t cp = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1, cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2, cp = lead & 0x0Fu;
    if (lead == 0xE0) lower = 0xA0;  // no overlong forms
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3, cp = lead & 0x07u;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i <= needed; ++i) {
    if (i >= bytes.size() || byte(i) < lower || byte(i) > upper) {
      used = i;
      return std::nullopt;
    }
    lower = 0x80;
    upper = 0xBF;
    cp = (cp << 6) | (byte(i) & 0x3Fu);
  }
  used = needed + 1;
  return cp;
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::u32string decode_utf8_lossy(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t used = 0;
    auto cp = next_code_point(bytes, used);
    out.push_back(cp.value_or(U'\uFFFD'));
    bytes.remove_prefix(used);
  }
  return out;
}

std::string to_valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 2);
  while (!bytes.empty()) {
    std::size_t used = 0;
    auto cp = next_code_point(bytes, used);
    if (cp) {
      out.append(bytes.substr(0, used));
    } else {
      append_utf8(out, U'\uFFFD');
    }
    bytes.remove_prefix(used);
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t used = 0;
    if (!next_code_point(bytes, used)) return false;
    bytes.remove_prefix(used);
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  // Decoding from the back is awkward; find the first and last non-space positions.
  std::size_t begin = 0;
  std::size_t end = 0;
  bool seen = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t used = 0;
    auto cp = next_code_point(text.substr(pos), used);
    if (!cp || !is_white_space(*cp)) {
      if (!seen) begin = pos;
      seen = true;
      end = pos + used;
    }
    pos += used;
  }
  return seen ? text.substr(begin, end - begin) : text.substr(0, 0);
}

}  // namespace kavro
