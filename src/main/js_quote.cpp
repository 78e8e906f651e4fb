/*
 * Decodes the value as UTF-8 and walks it once by code point: characters with a short escape are
 * written directly, the rest are tested by Unicode property and either escaped by number or
 * encoded again unchanged.
 */
#include "js_quote.hpp"

#include <unictype.h>

#include <cstdio>

#include "kavro/base/unicode.hpp"

namespace kavro::shell {
namespace {

bool needs_code_point_escape(char32_t c) {
  const auto uc = static_cast<ucs4_t>(c);
  if (uc_is_property_grapheme_extend(uc)) return true;
  // The plain space is itself in Zs, so without this line the loop would escape it as it does
  // U+00A0.
  if (c == U' ') return false;
  for (auto category : {UC_CATEGORY_Cc, UC_CATEGORY_Cf, UC_CATEGORY_Cs, UC_CATEGORY_Co,
                        UC_CATEGORY_Cn, UC_CATEGORY_Zl, UC_CATEGORY_Zp, UC_CATEGORY_Zs}) {
    if (uc_is_general_category(uc, category)) return true;
  }
  return false;
}

}  // namespace

std::string quote_js_string(std::string_view value) {
  std::string out = "\"";
  out.reserve(value.size() + 2);
  for (char32_t c : decode_utf8_lossy(value)) {
    switch (c) {
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\r': out += "\\r"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\0': out += "\\0"; continue;
      default: break;
    }
    if (needs_code_point_escape(c)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += encode_utf8(std::u32string_view(&c, 1));
    }
  }
  out += '"';
  return out;
}

}  // namespace kavro::shell
