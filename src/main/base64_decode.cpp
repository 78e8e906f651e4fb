#include "base64_decode.hpp"

#include <array>

namespace kavro::shell {
namespace {

constexpr std::uint8_t kSkip = 0x40;
constexpr std::uint8_t kEnd = 0x41;
constexpr std::uint8_t kBad = 0x80;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kBad);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  for (char c : {'\t', '\n', '\r', ' '}) table[static_cast<unsigned char>(c)] = kSkip;
  table['='] = kEnd;
  return table;
}

constexpr auto kTable = make_table();

inline std::uint8_t lookup(const unsigned char* p) { return kTable[*p]; }

}  // namespace

std::optional<std::size_t> decode_base64_lenient(std::string_view text, std::span<std::uint8_t> out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::uint8_t* write = out.data();
  std::size_t i = 0;
  unsigned buffer = 0;
  unsigned pending = 0;
  while (i < size) {
    // Whole groups of four letters while no bits are pending: the common case of a clean
    // chunk, three bytes at a time without the bit-by-bit bookkeeping.
    if (pending == 0) {
      while (i + 8 <= size) {
        const unsigned a = lookup(in + i), b = lookup(in + i + 1), c = lookup(in + i + 2),
                       d = lookup(in + i + 3), e = lookup(in + i + 4), f = lookup(in + i + 5),
                       g = lookup(in + i + 6), h = lookup(in + i + 7);
        if ((a | b | c | d | e | f | g | h) >= 64) break;
        const unsigned first = a << 18 | b << 12 | c << 6 | d;
        const unsigned second = e << 18 | f << 12 | g << 6 | h;
        write[0] = static_cast<std::uint8_t>(first >> 16);
        write[1] = static_cast<std::uint8_t>(first >> 8);
        write[2] = static_cast<std::uint8_t>(first);
        write[3] = static_cast<std::uint8_t>(second >> 16);
        write[4] = static_cast<std::uint8_t>(second >> 8);
        write[5] = static_cast<std::uint8_t>(second);
        write += 6;
        i += 8;
      }
      if (i >= size) break;
    }
    const std::uint8_t value = lookup(in + i);
    ++i;
    if (value < 64) {
      buffer = ((buffer << 6) | value) & 0xffffu;
      if (pending >= 2) {
        pending -= 2;
        *write++ = static_cast<std::uint8_t>(buffer >> pending);
      } else {
        pending += 6;
      }
    } else if (value == kSkip) {
      continue;
    } else if (value == kEnd) {
      break;
    } else {
      return std::nullopt;
    }
  }
  return static_cast<std::size_t>(write - out.data());
}

}  // namespace kavro::shell
