#pragma once
// Path pieces of the URL Standard: dot segments and Windows drive letters.
#include <string>
#include <string_view>
#include <vector>

namespace kavro::url::detail {

bool is_single_dot_segment(std::string_view segment);
bool is_double_dot_segment(std::string_view segment);
// An ASCII letter followed by ':' or '|'.
bool is_windows_drive_letter(std::string_view s);
// An ASCII letter followed by ':'.
bool is_normalized_windows_drive_letter(std::string_view s);
// A drive letter that makes up the whole of `s` or is followed by '/', '\', '?' or '#'.
bool starts_with_windows_drive_letter(std::string_view s);

// Removes the last segment, except a file URL's lone normalised drive letter.
void shorten_path(std::vector<std::string>& path, bool is_file_scheme);
// "/a/b" for {"a", "b"}; empty for an empty list.
std::string join_path(const std::vector<std::string>& path);
std::vector<std::string> split_path(std::string_view serialized);

}  // namespace kavro::url::detail
