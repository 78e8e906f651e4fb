/*
 * Reads and writes the IPv4 and IPv6 forms that a URL host may use. For IPv4, ends_in_number
 * decides whether the text counts as an address at all, and parse_ipv4 then splits it again and
 * applies the ranges. IPv6 text is read in one pass into eight 16-bit pieces, and its serialiser
 * picks the zero run to shorten before it writes anything.
 */
#include "ip_address.hpp"

#include <utility>
#include <vector>

#include "ascii.hpp"

namespace kavro::url::detail {
namespace {

// Anything above this is out of range for every caller, so digits past it need no room.
constexpr std::uint64_t number_cap = std::uint64_t{1} << 33;

// Keeps empty parts, so the result has at least one entry and back() is valid in the callers;
// "1.2." gives "1", "2" and "".
std::vector<std::string_view> split_on_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// The prefix sets the radix: "0x10" is 16, "010" is 8 and a lone "0" stays decimal. A bare "0x"
// has no digits left and yields 0, while "08" yields nothing because 8 is not octal.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : input) {
    unsigned digit = 0;
    if (radix == 16 && is_hex_digit(c)) {
      digit = static_cast<unsigned>(hex_value(c));
    } else if (is_ascii_digit(c) && static_cast<unsigned>(c - '0') < radix) {
      digit = static_cast<unsigned>(c - '0');
    } else {
      return std::nullopt;
    }
    value = value * radix + digit;
    // Clamping after each digit keeps the multiplication within 64 bits for input of any length,
    // and the cap still fails the widest limit, 2^32.
    if (value > number_cap) value = number_cap;
  }
  return value;
}

}  // namespace

bool ends_in_number(std::string_view domain) {
  auto parts = split_on_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty()) {
    // All-digit labels count even if they do not parse: "09" fails as octal, but has to reach
    // parse_ipv4 and be refused there.
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_ascii_digit(c);
    if (all_digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

kavro::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input) {
  auto parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return kavro::unexpected(std::string("invalid IPv4 address"));
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return kavro::unexpected(std::string("invalid IPv4 address"));
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return kavro::unexpected(std::string("invalid IPv4 address"));
  }
  // The last number fills the bytes that the earlier ones leave. In "1.2" it may use 24 bits, and
  // the address is 1.0.0.2.
  const std::size_t last_bits = 8 * (5 - numbers.size());
  if (numbers.back() >= (std::uint64_t{1} << last_bits)) {
    return kavro::unexpected(std::string("invalid IPv4 address"));
  }
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xffu);
    if (shift > 0) out += '.';
  }
  return out;
}

kavro::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input) {
  const auto fail = [] { return kavro::unexpected(std::string("invalid IPv6 address")); };
  Ipv6Address address{};
  std::size_t piece = 0;
  // Index of the piece after "::", which itself takes up at least one zero piece. Once set, a
  // second "::" is an error.
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
  const auto done = [&] { return p >= input.size(); };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return fail();
    p += 2;
    compress = ++piece;
  }
  while (!done()) {
    if (piece == 8) return fail();
    if (input[p] == ':') {
      if (compress) return fail();
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && !done() && is_hex_digit(input[p])) {
      value = value * 16 + static_cast<unsigned>(hex_value(input[p]));
      ++p;
      ++length;
    }
    if (!done() && input[p] == '.') {
      if (length == 0) return fail();
      // The hex digits just read were the start of a dotted IPv4 tail, so they are read again as
      // decimal. The tail fills two pieces, hence the index limit of 6.
      p -= length;
      if (piece > 6) return fail();
      int numbers_seen = 0;
      while (!done()) {
        if (numbers_seen > 0) {
          if (input[p] == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return fail();
          }
        }
        if (done() || !is_ascii_digit(input[p])) return fail();
        std::optional<unsigned> v4;
        while (!done() && is_ascii_digit(input[p])) {
          const auto digit = static_cast<unsigned>(input[p] - '0');
          if (!v4) {
            v4 = digit;
          } else if (*v4 == 0) {
            // A further digit after 0 means a leading zero, so "01" is refused here although
            // parse_ipv4 accepts it.
            return fail();
          } else {
            v4 = *v4 * 10 + digit;
          }
          if (*v4 > 255) return fail();
          ++p;
        }
        // Two numbers share a piece, high byte first: 192 and 168 give 0xc0a8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *v4);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return fail();
      break;
    }
    if (!done() && input[p] == ':') {
      ++p;
      if (done()) return fail();
    } else if (!done()) {
      return fail();
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // The pieces after "::" were stored right behind it and now move to the end, last one first,
    // which leaves zeros in the gap. For "1::2" piece is 3 and compress is 2, so one swap takes
    // the 2 from index 2 to index 7.
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return fail();
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // Index 8 is never reached by the output loop and means no compression; the starting length of 1
  // keeps a lone zero piece as "0".
  std::size_t best_start = 8;
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j;
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  bool ignore_zero = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (i == best_start) {
      // The piece before the run has already written one colon, so only a run at index 0 writes
      // both.
      out += (i == 0) ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned nibble = (static_cast<unsigned>(address[i]) >> shift) & 0xfu;
      if (leading && nibble == 0 && shift > 0) continue;
      leading = false;
      out += hex[nibble];
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace kavro::url::detail
