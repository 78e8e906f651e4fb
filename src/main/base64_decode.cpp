#include "base64_decode.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace kavro::shell {
namespace {

constexpr std::uint8_t kSkip = 0x40;
constexpr std::uint8_t kEnd = 0x41;
constexpr std::uint8_t kBad = 0x80;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> make_values() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kBad);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  for (char c : {'\t', '\n', '\r', ' '}) table[static_cast<unsigned char>(c)] = kSkip;
  table['='] = kEnd;
  return table;
}

constexpr auto kValues = make_values();

// For the letter at position `slot` of a group of four: its value already shifted into
// place in a 24-bit group, or a bit above the group for anything that is no letter.
constexpr std::uint32_t kNotALetter = 1u << 24;
constexpr std::array<std::uint32_t, 256> make_shifted(unsigned slot) {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t c = 0; c < 256; ++c) {
    table[c] = kValues[c] < 64 ? std::uint32_t{kValues[c]} << (18 - 6 * slot) : kNotALetter;
  }
  return table;
}

constexpr auto kSlot0 = make_shifted(0);
constexpr auto kSlot1 = make_shifted(1);
constexpr auto kSlot2 = make_shifted(2);
constexpr auto kSlot3 = make_shifted(3);

inline std::uint32_t group(const unsigned char* p) {
  return kSlot0[p[0]] | kSlot1[p[1]] | kSlot2[p[2]] | kSlot3[p[3]];
}

// Writes the group's three bytes with one four-byte store; the fourth byte is scratch that
// the next store or the caller's slack takes.
inline void store(std::uint8_t* out, std::uint32_t bits) {
  const std::uint32_t big_endian = std::byteswap(bits << 8);
  std::memcpy(out, &big_endian, sizeof big_endian);
}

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
        const std::uint32_t first = group(in + i);
        const std::uint32_t second = group(in + i + 4);
        if ((first | second) & kNotALetter) break;
        store(write, first);
        store(write + 3, second);
        write += 6;
        i += 8;
      }
      if (i >= size) break;
    }
    const std::uint8_t value = kValues[in[i]];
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
