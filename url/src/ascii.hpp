/*
 * Classifies and folds single bytes by plain range checks, independent of the locale; the string
 * helpers apply them byte by byte, so the bytes of multi-byte UTF-8 sequences pass through
 * unchanged.
 */
#pragma once
// ASCII character classes of the URL Standard, on bytes.
#include <string>
#include <string_view>

namespace kavro::url::detail {

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_alphanumeric(char c) { return is_ascii_digit(c) || is_ascii_alpha(c); }
constexpr bool is_hex_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Call it only after is_hex_digit: other bytes fall through to the upper-case formula. 'b' gives
// 11.
constexpr int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
constexpr char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline std::string ascii_lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}
inline bool is_ascii(std::string_view s) {
  for (char c : s) {
    // Plain char may be signed, and without the cast bytes from 0x80 up could compare as negative.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
inline bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace kavro::url::detail
