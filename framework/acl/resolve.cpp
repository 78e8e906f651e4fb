/*
 * Builds the permission table of an Acl from a capability and the manifests. The manifests are
 * parsed and indexed by name first, because the capability's references are then followed through
 * them, default sets included, into two sets of command names. The capability's labels and
 * contexts are compiled once into grant entries, and each command gets a copy of them. Any error
 * ends the work, so no partly built table is returned.
 */
#include <set>
#include <utility>

#include "capability.hpp"
#include "kavro/fw/acl.hpp"
#include "permission_manifest.hpp"
#include "permission_table.hpp"

namespace kavro::fw {
namespace {

using detail::PermissionManifest;

using Manifests = std::map<std::string, PermissionManifest, std::less<>>;

// Sets, because several permissions may name the same command; it is then kept once.
struct CommandSets {
  std::set<std::string, std::less<>> allowed;
  std::set<std::string, std::less<>> denied;
};

// Default sets may name other default sets; real data nests one level, so anything deeper
// than this is a cycle or a mistake.
constexpr int kMaxSetNesting = 8;

// Follows one reference and adds the commands it leads to. A reference without a manifest name is
// looked up in home, the manifest in which it was written.
kavro::expected<void, std::string> collect(std::string_view reference, std::string_view home,
                                           const Manifests& manifests, int depth, CommandSets& into) {
  const auto unknown = [reference] {
    return kavro::unexpected("unknown permission \"" + std::string(reference) + "\"");
  };
  // The capability's own references start at depth 0 and depth 8 still passes. A default set that
  // names itself reaches depth 9 and ends in this error instead of recursing without end.
  if (depth > kMaxSetNesting) {
    return kavro::unexpected("permission sets nest too deeply at \"" + std::string(reference) + "\"");
  }
  std::string_view manifest_name = home;
  std::string_view identifier = reference;
  // "a:b" gives manifest "a" and identifier "b", while plain "b" stays in home. Only the first
  // colon splits, so "a:b:c" looks for "b:c", which is unknown because identifiers cannot hold a
  // colon.
  if (const std::size_t colon = reference.find(':'); colon != std::string_view::npos) {
    manifest_name = reference.substr(0, colon);
    identifier = reference.substr(colon + 1);
  }
  const auto manifest = manifests.find(manifest_name);
  if (manifest == manifests.end()) return unknown();

  if (identifier == "default") {
    if (!manifest->second.default_set) return unknown();
    for (const std::string& member : *manifest->second.default_set) {
      // The members are resolved with this manifest as home, so a plain "b" in the default set of
      // "a" means "a:b" and not a permission of the application.
      if (auto added = collect(member, manifest_name, manifests, depth + 1, into); !added) return added;
    }
    return {};
  }
  const auto permission = manifest->second.permissions.find(identifier);
  if (permission == manifest->second.permissions.end()) return unknown();
  into.allowed.insert(permission->second.allowed_commands.begin(), permission->second.allowed_commands.end());
  into.denied.insert(permission->second.denied_commands.begin(), permission->second.denied_commands.end());
  return {};
}

kavro::expected<std::vector<detail::LabelPattern>, std::string> compile_labels(
    const std::vector<std::string>& patterns) {
  std::vector<detail::LabelPattern> compiled;
  compiled.reserve(patterns.size());
  for (const std::string& pattern : patterns) {
    auto label = detail::LabelPattern::compile(pattern);
    if (!label) return kavro::unexpected(label.error());
    compiled.push_back(std::move(*label));
  }
  return compiled;
}

// One entry per execution context, local first, then the address patterns in their order.
kavro::expected<std::vector<detail::GrantEntry>, std::string> compile_entries(
    const detail::Capability& capability) {
  auto windows = compile_labels(capability.window_patterns);
  if (!windows) return kavro::unexpected(windows.error());
  auto webviews = compile_labels(capability.webview_patterns);
  if (!webviews) return kavro::unexpected(webviews.error());
  std::vector<detail::GrantEntry> entries;
  // With local false and no address patterns the list stays empty; the granted commands are then
  // in the table but match no caller.
  if (capability.local) entries.push_back(detail::GrantEntry{std::nullopt, *windows, *webviews});
  for (const std::string& pattern : capability.remote_patterns) {
    auto remote = kavro::url::UrlPattern::compile(pattern);
    if (!remote) {
      return kavro::unexpected("address pattern \"" + pattern + "\" does not compile: " + remote.error());
    }
    entries.push_back(detail::GrantEntry{std::move(*remote), *windows, *webviews});
  }
  return entries;
}

}  // namespace

kavro::expected<Acl, std::string> Acl::resolve(std::string_view capability_json,
                                               const std::vector<std::string_view>& manifest_jsons) {
  Manifests manifests;
  for (std::string_view text : manifest_jsons) {
    auto manifest = detail::parse_permission_manifest(text);
    if (!manifest) return kavro::unexpected(manifest.error());
    if (manifests.contains(manifest->name)) {
      return kavro::unexpected("permission manifest \"" + manifest->name + "\" is given twice");
    }
    // The key is copied out first, because the manifest is moved into the map together with its
    // name.
    std::string name = manifest->name;
    manifests.emplace(std::move(name), std::move(*manifest));
  }
  auto capability = detail::parse_capability(capability_json);
  if (!capability) return kavro::unexpected(capability.error());

  CommandSets commands;
  for (const std::string& reference : capability->permissions) {
    // Plain identifiers in the capability are looked up in the application's own manifest.
    if (auto added = collect(reference, detail::kAppManifestName, manifests, 0, commands); !added) {
      return kavro::unexpected("capability \"" + capability->identifier + "\": " + added.error());
    }
  }
  auto entries = compile_entries(*capability);
  if (!entries) return kavro::unexpected("capability \"" + capability->identifier + "\": " + entries.error());

  auto table = std::make_shared<detail::PermissionTable>();
  // Every command gets the full list: 10 commands with a local context and two address patterns
  // make 30 entries.
  for (const std::string& command : commands.allowed) table->allowed.emplace(command, *entries);
  // A command that is both allowed and denied lands in both maps. Acl::check() looks only for its
  // name among the denied ones, so there the entries do not narrow the denial.
  for (const std::string& command : commands.denied) table->denied.emplace(command, *entries);
  return Acl(std::move(table));
}

}  // namespace kavro::fw
