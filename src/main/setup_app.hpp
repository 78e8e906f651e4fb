#pragma once
#include <string>

#include "kavro/base/expected.hpp"
#include "kavro/fw/application.hpp"

namespace kavro::shell {

// The set-up step: runs once on the main thread before any window exists and opens the
// main window on the start address.
kavro::expected<void, std::string> setup_app(fw::Application& app, std::string window_title,
                                             std::string start_address);

}  // namespace kavro::shell
