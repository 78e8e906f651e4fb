#include "punycode.hpp"

#include <cstdint>

namespace kavro::url::detail {
namespace {

constexpr std::uint32_t base = 36;
constexpr std::uint32_t tmin = 1;
constexpr std::uint32_t tmax = 26;
constexpr std::uint32_t skew = 38;
constexpr std::uint32_t damp = 700;
constexpr std::uint32_t initial_bias = 72;
constexpr std::uint32_t initial_n = 0x80;
constexpr std::uint32_t max_code_point = 0x10FFFF;
// Larger values cannot come from a label of code points, so the arithmetic stops there.
constexpr std::uint64_t limit = std::uint64_t{1} << 32;

std::uint32_t adapt(std::uint32_t delta, std::uint32_t points, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += delta / points;
  std::uint32_t k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta /= base - tmin;
    k += base;
  }
  return k + (base - tmin + 1) * delta / (delta + skew);
}

std::uint32_t threshold(std::uint32_t k, std::uint32_t bias) {
  if (k <= bias) return tmin;
  if (k >= bias + tmax) return tmax;
  return k - bias;
}

char encode_digit(std::uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

std::optional<std::uint32_t> decode_digit(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 26);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> punycode_encode(std::u32string_view label) {
  std::string out;
  for (char32_t c : label) {
    if (c < 0x80) out += static_cast<char>(c);
  }
  const auto basic = static_cast<std::uint32_t>(out.size());
  if (basic > 0) out += '-';
  std::uint32_t n = initial_n;
  std::uint64_t delta = 0;
  std::uint32_t bias = initial_bias;
  std::uint32_t handled = basic;
  while (handled < label.size()) {
    std::uint32_t m = max_code_point + 1;
    for (char32_t c : label) {
      if (c >= n && c < m) m = c;
    }
    delta += std::uint64_t{m - n} * (handled + 1);
    if (delta >= limit) return std::nullopt;
    n = m;
    for (char32_t c : label) {
      if (c < n && ++delta >= limit) return std::nullopt;
      if (c != n) continue;
      auto q = static_cast<std::uint32_t>(delta);
      for (std::uint32_t k = base;; k += base) {
        const std::uint32_t t = threshold(k, bias);
        if (q < t) break;
        out += encode_digit(t + (q - t) % (base - t));
        q = (q - t) / (base - t);
      }
      out += encode_digit(q);
      bias = adapt(static_cast<std::uint32_t>(delta), handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return out;
}

std::optional<std::u32string> punycode_decode(std::string_view encoded) {
  std::u32string out;
  const std::size_t last_dash = encoded.rfind('-');
  std::size_t pos = 0;
  if (last_dash != std::string_view::npos) {
    for (std::size_t i = 0; i < last_dash; ++i) {
      if (static_cast<unsigned char>(encoded[i]) >= 0x80) return std::nullopt;
      out += static_cast<char32_t>(encoded[i]);
    }
    pos = last_dash + 1;
  }
  std::uint64_t n = initial_n;
  std::uint64_t i = 0;
  std::uint32_t bias = initial_bias;
  while (pos < encoded.size()) {
    const std::uint64_t old_i = i;
    std::uint64_t w = 1;
    for (std::uint32_t k = base;; k += base) {
      if (pos >= encoded.size()) return std::nullopt;
      const auto digit = decode_digit(encoded[pos++]);
      if (!digit) return std::nullopt;
      i += *digit * w;
      if (i >= limit) return std::nullopt;
      const std::uint32_t t = threshold(k, bias);
      if (*digit < t) break;
      w *= base - t;
      if (w >= limit) return std::nullopt;
    }
    const auto points = static_cast<std::uint32_t>(out.size() + 1);
    bias = adapt(static_cast<std::uint32_t>(i - old_i), points, old_i == 0);
    n += i / points;
    i %= points;
    if (n > max_code_point || (n >= 0xD800 && n <= 0xDFFF)) return std::nullopt;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char32_t>(n));
    ++i;
  }
  return out;
}

}  // namespace kavro::url::detail
