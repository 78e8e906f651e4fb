#pragma once
#include <string>
#include <string_view>

namespace kavro::shell {

// `value` as a double-quoted JavaScript string literal: quote, backslash, tab, CR, LF
// and NUL get their short escapes; other control, unprintable and combining characters
// become \u{hex}; everything else, non-ASCII letters included, is copied.
std::string quote_js_string(std::string_view value);

}  // namespace kavro::shell
