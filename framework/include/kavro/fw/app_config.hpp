#pragma once
// What the application is built from: identity, local assets, default icon, permissions.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#if __has_include("kavro/fw/acl.hpp")
#include "kavro/fw/acl.hpp"
#else
#include "../../../src/acl_standin.hpp"
#endif
#include "kavro/fw/types.hpp"

namespace kavro::fw {

struct AppConfig {
  std::string product_name, version, identifier;  // reported by app.name, app.version, app.identifier
  std::vector<EmbeddedAsset> local_assets;        // served at kavro-local://app/
  std::span<const std::uint8_t> default_window_icon_rgba16;  // 16 x 16 RGBA, 1024 bytes
  Acl acl;
};

}  // namespace kavro::fw
