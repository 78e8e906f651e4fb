#include "corpus_line.hpp"

#include "kavro/base/unicode.hpp"

namespace kavro::url::testing {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string decode_escapes(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, 3) == "\\u{") {
      const std::size_t close = text.find('}', i + 3);
      const std::size_t digits = close == std::string_view::npos ? 0 : close - (i + 3);
      if (digits >= 1 && digits <= 6) {
        char32_t cp = 0;
        bool valid = true;
        for (std::size_t k = i + 3; k < close; ++k) {
          const int d = hex_digit(text[k]);
          valid = valid && d >= 0;
          cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
        }
        if (valid) {
          kavro::append_utf8(out, cp);
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

CorpusLine read_corpus_line(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {decode_escapes(line), std::nullopt};
  return {decode_escapes(line.substr(0, tab)), decode_escapes(line.substr(tab + 1))};
}

}  // namespace kavro::url::testing
