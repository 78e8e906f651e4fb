#pragma once
// JSON reading for the permission data: duplicate keys, unknown keys and wrong types are
// errors rather than silently ignored, since a typo there would change what is granted.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

kavro::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text);

// Checks that `object` is an object, holds every key of `required` and nothing outside
// `required` and `optional`.
kavro::expected<void, std::string> check_keys(const nlohmann::json& object, std::string_view what,
                                              std::initializer_list<std::string_view> required,
                                              std::initializer_list<std::string_view> optional = {});

kavro::expected<std::string, std::string> read_string(const nlohmann::json& object, std::string_view key,
                                                      std::string_view what);
kavro::expected<std::vector<std::string>, std::string> read_string_list(const nlohmann::json& object,
                                                                        std::string_view key,
                                                                        std::string_view what);

}  // namespace kavro::fw::detail
