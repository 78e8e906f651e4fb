#pragma once
// One line of the differential corpus: "input" or "input<TAB>base", where "\u{hex}"
// stands for a code point.
#include <optional>
#include <string>
#include <string_view>

namespace kavro::url::testing {

struct CorpusLine {
  std::string input;
  std::optional<std::string> base;
};

std::string decode_escapes(std::string_view text);
CorpusLine read_corpus_line(std::string_view line);

}  // namespace kavro::url::testing
