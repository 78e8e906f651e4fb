#include "kavro/signin/signed_out_marker.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "kavro/base/unicode.hpp"
#include "kavro/platform/files.hpp"
#include "marker/write_signed_out_at.hpp"

namespace kavro::signin {
namespace {

constexpr const char* kMarkerName = "signed-out-at";

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional single sign, then ASCII digits only, within the signed 64-bit range.
std::int64_t parse_marker(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!all_digits(digits)) return 0;
  // A minus sign stays in front of the digits so that the lowest value parses too.
  std::string_view number = text.front() == '+' ? digits : text;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return 0;
  return value;
}

}  // namespace

std::int64_t read_signed_out_at(const std::filesystem::path& dir) {
  auto content = platform::read_file(dir / kMarkerName);
  if (!content || !is_valid_utf8(*content)) return 0;
  return parse_marker(trim_white_space(*content));
}

bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t value) {
  return platform::replace_file_atomically(dir / kMarkerName, std::to_string(value) + "\n")
      .has_value();
}

}  // namespace kavro::signin
