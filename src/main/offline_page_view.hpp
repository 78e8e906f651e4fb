#pragma once
#include "kavro/fw/application.hpp"
#include "offline_page.hpp"

namespace kavro::shell {

// Shows the offline page in `window` for every failed top-level load of a web address
// (never for one that was cancelled or overtaken, which includes downloads and policy
// interruptions) and, with the status "unknown", whenever its page process ends without
// being asked to.
void prepare_main_webview(fw::Application& app, fw::Window window, OfflinePageText text);

}  // namespace kavro::shell
