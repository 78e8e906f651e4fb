#include "kavro/signin/signed_out_marker.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/unicode.hpp"
#include "kavro/platform/files.hpp"
#include "marker/write_signed_out_at.hpp"

namespace kavro::signin {
namespace {

constexpr const char* kMarkerName = "signed-out-at";
// A marker holds at most a sign, 19 digits and a line feed; anything much larger was
// planted and is not read whole.
constexpr std::size_t kMaxMarkerBytes = 4096;

// Only a plain file is read: a pipe or a device in its place would hold the reader.
std::optional<std::string> read_marker_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content(kMaxMarkerBytes + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (content.size() > kMaxMarkerBytes) return std::nullopt;
  return content;
}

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
  auto content = read_marker_file(dir / kMarkerName);
  if (!content || !is_valid_utf8(*content)) return 0;
  return parse_marker(trim_white_space(*content));
}

bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t value) {
  return platform::replace_file_atomically(dir / kMarkerName, std::to_string(value) + "\n")
      .has_value();
}

}  // namespace kavro::signin
