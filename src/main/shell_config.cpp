/*
 * Assembles the framework configuration from embedded files. Identity, icon and asset list come
 * through the application context, while the permission check is made from a capability file
 * resolved against the application's manifest and the framework's own. Missing or unresolvable
 * permission data ends in fatal_stop, so the caller gets no error to handle.
 */
#include "shell_config.hpp"

#include "app_context.hpp"
#include "fatal.hpp"
#include "kavro/fw/acl.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_assets();
const std::vector<EmbeddedFile>& embedded_files_permissions();
}  // namespace kavro

namespace kavro::shell {
namespace {

std::string_view permission_file(std::string_view key) {
  if (const auto* file = find_embedded(embedded_files_permissions(), key)) return file->text();
  // There is no value to return here, so fatal_stop must not come back.
  fatal_stop("built-in permission data lacks " + std::string(key));
}

fw::Acl resolve_acl() {
  std::vector<std::string_view> manifests{permission_file("app-acl.json")};
  for (auto manifest : fw::framework_manifests()) manifests.push_back(manifest);
  // The manifests are views, so the text behind them must stay alive until the resolve is done.
  auto acl = fw::Acl::resolve(permission_file("capability.json"), manifests);
  if (!acl) fatal_stop("built-in permission data does not resolve: " + acl.error());
  return std::move(*acl);
}

std::vector<fw::EmbeddedAsset> local_assets(const std::vector<EmbeddedFile>& files) {
  std::vector<fw::EmbeddedAsset> assets;
  for (const auto& file : files) assets.push_back({std::string(file.key), file.bytes});
  return assets;
}

}  // namespace

fw::AppConfig build_app_config() {
  const AppContext ctx = app_context(embedded_files_assets());
  // Designated initializers must keep the order in which AppConfig declares its fields.
  return fw::AppConfig{
      .product_name = ctx.identity.product_name,
      .version = ctx.identity.version,
      .identifier = ctx.identity.identifier,
      .local_assets = local_assets(*ctx.local_assets),
      .default_window_icon_rgba16 = ctx.default_window_icon,
      .check_permission = fw::permission_check(resolve_acl()),
  };
}

}  // namespace kavro::shell
