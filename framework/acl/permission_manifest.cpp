/*
 * Reads one permission manifest from JSON into a PermissionManifest, checking names and structure
 * on the way. The name is read first because later errors quote it, then the optional default set,
 * then each permission. The first error ends the parse, so a manifest is returned whole or not at
 * all. Whether the references in a default set exist is not checked here; that happens when
 * resolve() follows them.
 */
#include "permission_manifest.hpp"

#include "strict_json.hpp"

namespace kavro::fw::detail {
namespace {

kavro::expected<std::vector<std::string>, std::string> read_default_set(const nlohmann::json& set,
                                                                         const std::string& what) {
  if (auto keys = check_keys(set, what, {"identifier", "description", "permissions"}); !keys) {
    return kavro::unexpected(keys.error());
  }
  auto identifier = read_string(set, "identifier", what);
  if (!identifier) return kavro::unexpected(identifier.error());
  if (*identifier != "default") return kavro::unexpected(what + " is not named \"default\"");
  if (auto description = read_string(set, "description", what); !description) {
    return kavro::unexpected(description.error());
  }
  return read_string_list(set, "permissions", what);
}

kavro::expected<void, std::string> read_permission(const nlohmann::json& entry, const std::string& manifest,
                                                   PermissionManifest& into) {
  const std::string what = "permission of manifest \"" + manifest + "\"";
  if (auto keys = check_keys(entry, what, {"identifier", "allow", "deny"}); !keys) {
    return kavro::unexpected(keys.error());
  }
  auto identifier = read_string(entry, "identifier", what);
  if (!identifier) return kavro::unexpected(identifier.error());
  // References are split at a colon and "default" selects the default set, so a permission with
  // such an identifier could never be reached.
  if (identifier->empty() || identifier->find(':') != std::string::npos || *identifier == "default") {
    return kavro::unexpected(what + " has the invalid identifier \"" + *identifier + "\"");
  }
  auto allowed = read_string_list(entry, "allow", what);
  if (!allowed) return kavro::unexpected(allowed.error());
  auto denied = read_string_list(entry, "deny", what);
  if (!denied) return kavro::unexpected(denied.error());
  for (const auto* list : {&*allowed, &*denied}) {
    for (const auto& command : *list) {
      // Both lists are checked before they are moved into the map below.
      if (command.empty()) return kavro::unexpected(what + " \"" + *identifier + "\" names an empty command");
    }
  }
  // The identifier is copied as the key, not moved, because the error for a repeated permission
  // still needs it. A repeat is refused rather than merged, so no definition silently wins.
  const bool inserted =
      into.permissions.emplace(*identifier, Permission{std::move(*allowed), std::move(*denied)}).second;
  if (!inserted) {
    return kavro::unexpected("manifest \"" + manifest + "\" repeats permission \"" + *identifier + "\"");
  }
  return {};
}

}  // namespace

kavro::expected<PermissionManifest, std::string> parse_permission_manifest(std::string_view json_text) {
  auto document = parse_strict_json(json_text);
  if (!document) return kavro::unexpected("permission manifest: " + document.error());
  if (auto keys = check_keys(*document, "permission manifest", {"name", "permissions"}, {"default"}); !keys) {
    return kavro::unexpected(keys.error());
  }
  PermissionManifest manifest;
  auto name = read_string(*document, "name", "permission manifest");
  if (!name) return kavro::unexpected(name.error());
  // A colon in the name would make references ambiguous, since the part before the first colon is
  // taken as the manifest.
  if (name->empty() || name->find(':') != std::string::npos) {
    return kavro::unexpected("permission manifest has the invalid name \"" + *name + "\"");
  }
  manifest.name = std::move(*name);

  // A manifest without this key keeps default_set empty, and a reference to its default then fails
  // as unknown. A set with an empty list is different: it is valid and grants nothing.
  if (document->contains("default")) {
    auto set = read_default_set((*document)["default"], "default set of manifest \"" + manifest.name + "\"");
    if (!set) return kavro::unexpected(set.error());
    manifest.default_set = std::move(*set);
  }
  const nlohmann::json& permissions = (*document)["permissions"];
  if (!permissions.is_array()) {
    return kavro::unexpected("manifest \"" + manifest.name + "\": \"permissions\" is not a list");
  }
  for (const auto& entry : permissions) {
    if (auto read = read_permission(entry, manifest.name, manifest); !read) {
      return kavro::unexpected(read.error());
    }
  }
  return manifest;
}

}  // namespace kavro::fw::detail
