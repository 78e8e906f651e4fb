#pragma once
#include "kavro/fw/application.hpp"

namespace kavro::shell {

// The framework's configuration from the built-in data: identity, local assets, window
// icon and the resolved permission table. A fault in that data stops the process.
fw::AppConfig build_app_config();

}  // namespace kavro::shell
