#pragma once
#include "roundtrip_stats.hpp"

namespace kavro::bench {

// Runs the driver page in the shell's main window on the panel host, calling the real
// kavro_app_ready through the page object, the permission check and the dispatcher.
RoundTrips shell_invoke_round_trips(int sequential, int batches);

}  // namespace kavro::bench
