#pragma once
// A permission manifest: named permissions that allow or deny commands, and an optional
// default set of permission references.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

// The manifest that holds the application's own permissions; bare permission identifiers
// in a capability refer to it.
inline constexpr std::string_view kAppManifestName = "__app-acl__";

struct Permission {
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
};

struct PermissionManifest {
  std::string name;
  // References as a capability writes them, relative to this manifest.
  std::optional<std::vector<std::string>> default_set;
  std::map<std::string, Permission, std::less<>> permissions;
};

kavro::expected<PermissionManifest, std::string> parse_permission_manifest(std::string_view json_text);

}  // namespace kavro::fw::detail
