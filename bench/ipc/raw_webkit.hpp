#pragma once
#include "roundtrip_stats.hpp"

namespace kavro::bench {

// Runs the driver page against a bare web view; GTK must be initialised.
RoundTrips raw_webkit_round_trips(int sequential, int batches);

}  // namespace kavro::bench
