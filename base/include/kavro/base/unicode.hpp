#pragma once
// Small Unicode helpers over UTF-8 text.
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// True for the characters with the Unicode White_Space property.
bool is_white_space(char32_t c);

// Decodes UTF-8 as the Encoding Standard's decoder does: each maximal invalid subsequence
// becomes one U+FFFD.
std::u32string decode_utf8_lossy(std::string_view bytes);
// The same decoding, kept as UTF-8: the result is always valid UTF-8.
std::string to_valid_utf8(std::string_view bytes);

// Encodes code points as UTF-8.
std::string encode_utf8(std::u32string_view text);
void append_utf8(std::string& out, char32_t code_point);

bool is_valid_utf8(std::string_view bytes);

// `text` without White_Space characters at either end; `text` must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);

}  // namespace kavro
