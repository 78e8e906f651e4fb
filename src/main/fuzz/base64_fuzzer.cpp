// The fast decoder must agree with a decoder that follows the rules one byte at a time, for
// every input and wherever the input starts relative to its groups of four.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base64_decode.hpp"

namespace {

std::optional<unsigned> value_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return std::nullopt;
}

// Straight from the rules: skip the four blanks, stop at the first "=", fail on anything
// else outside the alphabet; a 16-bit buffer and a count of pending bits.
std::optional<std::vector<std::uint8_t>> reference_decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  unsigned buffer = 0;
  unsigned pending = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
    if (c == '=') break;
    const auto value = value_of(c);
    if (!value) return std::nullopt;
    buffer = ((buffer << 6) + *value) & 0xffffu;
    if (pending >= 2) {
      pending -= 2;
      out.push_back(static_cast<std::uint8_t>((buffer >> pending) & 0xffu));
    } else {
      pending += 6;
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> fast_decode(std::string_view text) {
  std::vector<std::uint8_t> out(kavro::shell::base64_decoded_bound(text.size()));
  auto size = kavro::shell::decode_base64_lenient(text, out);
  if (!size) return std::nullopt;
  if (*size > out.size()) std::abort();
  out.resize(*size);
  return out;
}

void compare(std::string_view text) {
  if (fast_decode(text) != reference_decode(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  compare(input);
  // The same text behind one to three skipped blanks, so its groups start elsewhere.
  for (std::size_t shift = 1; shift <= 3; ++shift) compare(std::string(shift, ' ') + std::string(input));
  return 0;
}
