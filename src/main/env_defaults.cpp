#include "env_defaults.hpp"

#include <string>

#include "fatal.hpp"
#include "kavro/platform/env.hpp"

namespace kavro::shell {

void set_env_default_one(std::string_view name) {
  if (!platform::env_set(name, "1")) {
    fatal_stop("failed to set environment variable " + std::string(name) + "=1");
  }
}

void apply_env_defaults() {
  for (std::string_view name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    if (!platform::env_get(name)) set_env_default_one(name);
  }
}

}  // namespace kavro::shell
