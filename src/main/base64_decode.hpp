#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kavro::shell {

// The most bytes that `text_size` bytes of base64 text can decode to.
constexpr std::size_t base64_decoded_bound(std::size_t text_size) { return text_size / 4 * 3 + 2; }

// The update chunks' lenient decoder over the standard alphabet: tab, line feed, carriage
// return and space are skipped, the first "=" ends the input, any other byte outside the
// alphabet fails the whole text. Trailing bits and padding are not checked. Writes into
// `out`, which must hold base64_decoded_bound(text.size()) bytes; the number of bytes
// written, or nullopt for a text that is no acceptable base64.
std::optional<std::size_t> decode_base64_lenient(std::string_view text, std::span<std::uint8_t> out);

}  // namespace kavro::shell
