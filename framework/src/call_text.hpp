#pragma once
// The one-string form of a page call: "<key>\n<origin>\n" followed by the JSON text of
// [command, args]. The page object sends it for calls whose arguments are small JSON, so
// the UI process reads a call with one engine call and parses it natively.
#include <optional>
#include <string>
#include <string_view>

#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

struct CallText {
  std::string key;
  std::string origin;
  std::optional<std::string> command;  // nullopt when not a string
  Json args;                           // an empty object when the text held none
  bool too_deep = false;               // the arguments nest beyond the limit
};

// nullopt when `text` is not of this form at all.
std::optional<CallText> parse_call_text(std::string_view text);

// The deepest nesting of arrays and objects that call arguments may have.
inline constexpr int kMaxArgsDepth = 64;

}  // namespace kavro::fw::detail
