#pragma once
// The page's path operations, on the platform's path syntax. Pure except where a working
// directory or a known folder is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

// Each part is appended in turn; an absolute part starts over. The result is normalised.
std::string path_join(const std::vector<std::string>& parts);
// Removes "." and empty segments and folds "..", lexically; "" gives ".".
std::string path_normalize(std::string_view path);
// The last component; with `ext`, a trailing `ext` is removed from it. Fails for paths
// without a final component ("/", "").
kavro::expected<std::string, std::string> path_basename(std::string_view path,
                                                        std::optional<std::string_view> ext);
kavro::expected<std::string, std::string> path_dirname(std::string_view path);
// The extension of the last component without its dot; fails when there is none.
kavro::expected<std::string, std::string> path_extname(std::string_view path);
bool path_is_absolute(std::string_view path);
// Joins onto `cwd` and normalises; the result is absolute when `cwd` is.
std::string path_resolve(const std::string& cwd, const std::vector<std::string>& parts);

}  // namespace kavro::fw::detail
