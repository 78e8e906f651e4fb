#include "path_segments.hpp"

#include "ascii.hpp"

namespace kavro::url::detail {

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || iequals(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
  return segment == ".." || iequals(segment, ".%2e") || iequals(segment, "%2e.") ||
         iequals(segment, "%2e%2e");
}

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char third = s[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

void shorten_path(std::vector<std::string>& path, bool is_file_scheme) {
  if (is_file_scheme && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) return;
  if (!path.empty()) path.pop_back();
}

std::string join_path(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::vector<std::string> split_path(std::string_view serialized) {
  std::vector<std::string> path;
  if (serialized.empty()) return path;
  serialized.remove_prefix(1);
  while (true) {
    const std::size_t slash = serialized.find('/');
    path.emplace_back(serialized.substr(0, slash));
    if (slash == std::string_view::npos) return path;
    serialized.remove_prefix(slash + 1);
  }
}

}  // namespace kavro::url::detail
