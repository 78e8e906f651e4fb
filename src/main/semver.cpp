/*
 * Parses a version by cutting it down from its end: build metadata goes first, then the
 * pre-release, and what is left must be exactly three numbers. One SemVer is filled on the way and
 * returned only when every part passes; the first part that fails decides the error.
 */
#include "semver.hpp"

#include <charconv>
#include <vector>

namespace kavro::shell {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The index runs one past the last character so that the final part is pushed too. Empty parts
  // are kept, "1..2" giving "1", "" and "2", which lets the callers reject them.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool numeric_identifier(std::string_view part, std::uint64_t* out) {
  // "0" passes, but "01" does not.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
  for (char c : part) {
    if (!is_digit(c)) return false;
  }
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // A number beyond 64 bits, such as 18446744073709551616, fails here instead of wrapping round.
  if (ec != std::errc() || ptr != part.data() + part.size()) return false;
  if (out != nullptr) *out = value;
  return true;
}

bool dotted_identifiers(std::string_view text, bool numeric_rule) {
  for (auto part : split(text, '.')) {
    if (part.empty()) return false;
    for (char c : part) {
      if (!is_ident_char(c)) return false;
    }
    bool all_digits = true;
    for (char c : part) all_digits = all_digits && is_digit(c);
    // Only all-digit parts fall under the number rule: as a pre-release "rc.01" fails and "rc.0a"
    // passes, while build metadata may hold "01".
    if (numeric_rule && all_digits && !numeric_identifier(part, nullptr)) return false;
  }
  return true;
}

}  // namespace

kavro::expected<SemVer, std::string> parse_semver(std::string_view text) {
  SemVer v;
  std::string_view core = text;
  // Build metadata may contain hyphens, so it must be gone before the search for one: "1.0.0+a-b"
  // has no pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    v.build = std::string(core.substr(plus + 1));
    core = core.substr(0, plus);
    if (!dotted_identifiers(v.build, false)) return kavro::unexpected("invalid build metadata");
  }
  // The first hyphen divides, so "1.0.0-rc-1" has the pre-release "rc-1".
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(core.substr(dash + 1));
    core = core.substr(0, dash);
    if (!dotted_identifiers(v.pre_release, true)) return kavro::unexpected("invalid pre-release");
  }
  auto numbers = split(core, '.');
  if (numbers.size() != 3 || !numeric_identifier(numbers[0], &v.major) ||
      !numeric_identifier(numbers[1], &v.minor) || !numeric_identifier(numbers[2], &v.patch)) {
    return kavro::unexpected("invalid version core");
  }
  return v;
}

}  // namespace kavro::shell
