#pragma once
// The window commands. Both run as tasks: they read their arguments on a worker thread and
// hand the window work to the main thread, which owns every window.
#include "kavro/fw/application.hpp"

namespace kavro::shell {

void kavro_window_ctl(fw::CommandCall& call);
void kavro_open_window(fw::CommandCall& call);

}  // namespace kavro::shell
