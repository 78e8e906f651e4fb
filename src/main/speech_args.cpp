/*
 * Turns a page's speech request into program arguments. Text is cut and tested by decoded
 * character, not by byte, and rate and language are reduced to the forms that the argument list
 * carries.
 */
#include "speech_args.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "kavro/base/unicode.hpp"

namespace kavro::shell {

std::string first_characters(std::string_view text, std::size_t count) {
  std::u32string characters = decode_utf8_lossy(text);
  // Cutting after decoding cannot split a multi-byte character.
  if (characters.size() > count) characters.resize(count);
  return encode_utf8(characters);
}

bool is_blank(std::string_view text) {
  for (char32_t c : decode_utf8_lossy(text)) {
    if (!is_white_space(c)) return false;
  }
  // Empty text also ends here and counts as blank.
  return true;
}

std::string rate_argument(float rate) {
  // Every step stays in 32-bit floating point: 1.005 must give 0 and 1.015 give 1.
  float r = rate;
  if (r < 0.1f) r = 0.1f;
  if (r > 2.0f) r = 2.0f;
  // With the limits above, 1.5 gives 50, 0.1 or less gives -90, and 2 or more gives 100.
  const float value = std::round((r - 1.0f) * 100.0f);
  std::int32_t whole = 0;
  // NaN passes both comparisons above unchanged and would be undefined to convert, so it becomes
  // 0, normal speed.
  if (std::isnan(value)) {
    whole = 0;
  } else if (value >= 2147483648.0f) {
    whole = std::numeric_limits<std::int32_t>::max();
  } else if (value < -2147483648.0f) {
    whole = std::numeric_limits<std::int32_t>::min();
  } else {
    whole = static_cast<std::int32_t>(value);
  }
  if (whole < -100) whole = -100;
  if (whole > 100) whole = 100;
  return std::to_string(whole);
}

std::string language_argument(std::string_view lang) {
  // A tag without a separator is kept whole, since substr takes npos as the full length.
  return std::string(lang.substr(0, lang.find_first_of("-_")));
}

std::vector<std::string> speak_arguments(std::string text, const std::optional<std::string>& lang,
                                         float rate) {
  // For "fa-IR" at 1.5 the list is -r 50 -l fa -- and the text.
  std::vector<std::string> args{"-r", rate_argument(rate)};
  if (lang) {
    args.emplace_back("-l");
    args.push_back(language_argument(*lang));
  }
  args.emplace_back("--");
  args.push_back(std::move(text));
  return args;
}

std::vector<std::string> cancel_arguments() { return {"-C"}; }

}  // namespace kavro::shell
