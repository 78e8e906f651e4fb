#include "app_context.hpp"

#include "fatal.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_icon();
}

namespace kavro::shell {
namespace {

std::span<const unsigned char> window_icon() {
  const auto& files = embedded_files_icon();
  if (files.size() != 1 || files[0].bytes.size() != kWindowIconSide * kWindowIconSide * 4) {
    fatal_stop("built-in window icon is not 16x16 RGBA");
  }
  return files[0].bytes;
}

}  // namespace

AppContext app_context(const std::vector<EmbeddedFile>& local_assets) {
  AppContext ctx;
  ctx.identity = identity();
  ctx.local_assets = &local_assets;
  auto version = parse_semver(ctx.identity.version);
  if (!version) fatal_stop("built-in version does not parse: " + version.error());
  ctx.package = {ctx.identity.product_name, *version, ctx.identity.package.authors,
                 ctx.identity.package.description, ctx.identity.package.internal_name};
  ctx.default_window_icon = window_icon();
  return ctx;
}

}  // namespace kavro::shell
