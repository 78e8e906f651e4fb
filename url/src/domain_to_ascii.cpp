#include "domain_to_ascii.hpp"

#include <vector>

#include "ascii.hpp"
#include "idna_label.hpp"
#include "punycode.hpp"
#include "kavro/base/unicode.hpp"

namespace kavro::url::detail {
namespace {

// Stands in for a hyphen while the library checks a label; see label_ignoring_hyphen_rules.
// It is a lower-case letter that IDNA keeps as it is, joins with nothing and composes with
// nothing, so it passes every check that a hyphen passes.
constexpr char32_t hyphen_stand_in = U'\u0561';

kavro::unexpected<std::string> invalid_domain() {
  return kavro::unexpected(std::string("invalid domain"));
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && iequals(label.substr(0, 4), "xn--");
}

// The three full stops that IDNA maps to U+002E, in UTF-8.
std::size_t separator_length(std::string_view rest) {
  if (rest.starts_with('.')) return 1;
  if (rest.starts_with("\xE3\x80\x82") || rest.starts_with("\xEF\xBC\x8E") ||
      rest.starts_with("\xEF\xBD\xA1")) {
    return 3;
  }
  return 0;
}

std::vector<std::string_view> split_labels(std::string_view domain) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < domain.size()) {
    const std::size_t length = separator_length(domain.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    labels.push_back(domain.substr(start, i - start));
    i += length;
    start = i;
  }
  labels.push_back(domain.substr(start));
  return labels;
}

// Scripts written right to left, where hyphens meet the bidirectional rules; the stand-in
// would change what those rules see, so such labels keep the library's verdict.
bool is_right_to_left(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

bool is_hyphen_before_mapping(char32_t c) { return c == U'-' || c == U'\uFF0D' || c == U'\uFE63'; }

std::string ascii_form(const std::u32string& label) {
  for (char32_t c : label) {
    if (c >= 0x80) {
      auto encoded = punycode_encode(label);
      return encoded ? "xn--" + *encoded : std::string();
    }
  }
  std::string out;
  for (char32_t c : label) out += static_cast<char>(c);
  return out;
}

// The library always applies the hyphen rules (no hyphen at either end, none in the third
// and fourth position), which the URL Standard switches off. Hyphens are swapped for a
// stand-in while the library maps and checks the label, and put back afterwards.
kavro::expected<std::string, std::string> unicode_label_ignoring_hyphen_rules(
    std::string_view label) {
  std::u32string code_points = kavro::decode_utf8_lossy(label);
  for (char32_t& c : code_points) {
    if (c == hyphen_stand_in || is_right_to_left(c)) return invalid_domain();
    if (is_hyphen_before_mapping(c)) c = hyphen_stand_in;
  }
  std::string substituted;
  for (char32_t c : code_points) kavro::append_utf8(substituted, c);
  const LibraryAnswer answer = library_to_ascii(substituted);
  if (answer.status != IdnaStatus::Ok || !starts_with_ace_prefix(answer.ascii)) return invalid_domain();
  auto mapped = punycode_decode(std::string_view(answer.ascii).substr(4));
  if (!mapped) return invalid_domain();
  for (char32_t& c : *mapped) {
    if (c == hyphen_stand_in) c = U'-';
  }
  // With the hyphen rules off, a label may still not pose as an A-label.
  if (mapped->starts_with(U"xn--")) return invalid_domain();
  std::string result = ascii_form(*mapped);
  if (result.empty()) return invalid_domain();
  return result;
}

kavro::expected<std::string, std::string> label_ignoring_hyphen_rules(std::string_view label) {
  if (!starts_with_ace_prefix(label)) return unicode_label_ignoring_hyphen_rules(label);
  auto decoded = punycode_decode(label.substr(4));
  if (!decoded || decoded->empty()) return invalid_domain();
  bool all_ascii = true;
  for (char32_t c : *decoded) all_ascii = all_ascii && c < 0x80;
  if (all_ascii) return invalid_domain();
  std::string unicode;
  for (char32_t c : *decoded) kavro::append_utf8(unicode, c);
  auto result = unicode_label_ignoring_hyphen_rules(unicode);
  // An A-label must already be in mapped form, so it has to come back unchanged.
  if (!result || *result != ascii_lowercase(label)) return invalid_domain();
  return result;
}

kavro::expected<std::string, std::string> label_to_ascii(std::string_view label) {
  if (is_ascii(label) && !starts_with_ace_prefix(label)) return ascii_lowercase(label);
  // The library reads a NUL-terminated text, so an embedded NUL would cut the label short;
  // NUL is a forbidden domain code point anyway.
  if (label.find('\0') != std::string_view::npos) return invalid_domain();
  LibraryAnswer answer = library_to_ascii(label);
  if (answer.status == IdnaStatus::Ok) return std::move(answer.ascii);
  if (answer.status == IdnaStatus::HyphenRule) {
    return label_ignoring_hyphen_rules(label);
  }
  return invalid_domain();
}

}  // namespace

bool is_forbidden_host_code_point(char c) {
  static constexpr std::string_view forbidden("\0\t\n\r #/:<>?@[\\]^|", 17);
  return forbidden.find(c) != std::string_view::npos;
}

bool is_forbidden_domain_code_point(char c) {
  const auto u = static_cast<unsigned char>(c);
  return is_forbidden_host_code_point(c) || u <= 0x1f || c == '%' || u == 0x7f;
}

kavro::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  // Labels go to the library one by one: it would also enforce DNS length limits on the
  // whole domain, which the URL Standard leaves off.
  std::string result;
  bool first = true;
  for (std::string_view label : split_labels(domain)) {
    if (!first) result += '.';
    first = false;
    if (label.empty()) continue;
    auto ascii = label_to_ascii(label);
    if (!ascii) return ascii;
    result += *ascii;
  }
  if (result.empty()) return kavro::unexpected(std::string("empty host"));
  for (char c : result) {
    if (is_forbidden_domain_code_point(c)) {
      return kavro::unexpected(std::string("forbidden code point in host"));
    }
  }
  return result;
}

}  // namespace kavro::url::detail
