#pragma once
// What the application is built from: identity, local assets, default icon, permissions.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "kavro/fw/acl.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw {

struct AppConfig {
  std::string product_name, version, identifier;  // reported by app.name, app.version, app.identifier
  std::vector<EmbeddedAsset> local_assets;        // served at kavro-local://app/
  std::span<const std::uint8_t> default_window_icon_rgba16;  // 16 x 16 RGBA, 1024 bytes
  // The permission check of every page call; the application passes its resolved table.
  std::function<Verdict(std::string_view command, const Caller& caller)> check_permission;
};

// The check that consults a resolved permission table.
inline auto permission_check(Acl acl) {
  return [acl = std::move(acl)](std::string_view command, const Caller& caller) {
    return acl.check(command, caller);
  };
}

}  // namespace kavro::fw
