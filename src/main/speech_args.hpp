#pragma once
// The argument lists of the speech program, built from what a page asked for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::shell {

inline constexpr char kSpeechProgram[] = "spd-say";
inline constexpr std::size_t kMaxSpokenCharacters = 400;

// The first `count` Unicode scalar values of `text`; invalid UTF-8 becomes U+FFFD.
std::string first_characters(std::string_view text, std::size_t count);

// True when `text` holds nothing but Unicode White_Space.
bool is_blank(std::string_view text);

// The speech program's rate, -100 to 100, for a page's rate where 1 is normal speed.
std::string rate_argument(float rate);

// The language part of a tag such as "fa-IR" or "en_US".
std::string language_argument(std::string_view lang);

// The arguments that speak `text` (already cut); the options end before the text, so
// page text can never be read as an option.
std::vector<std::string> speak_arguments(std::string text, const std::optional<std::string>& lang,
                                         float rate);

// The arguments that cancel whatever is being spoken.
std::vector<std::string> cancel_arguments();

}  // namespace kavro::shell
