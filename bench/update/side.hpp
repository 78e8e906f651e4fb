#pragma once
// One side of the benchmark: a web view whose page runs the chunk driver.
#include <webkit/webkit.h>

#include <functional>

namespace kavro::bench {

struct Side {
  WebKitWebView* view = nullptr;  // set once the page is ready
};

// Asks the side's page to measure one chunk size; its finish callback reports the time.
void start_measure(WebKitWebView* view, int chunk_bytes);

// The bare engine: a web view of its own whose handler reads the "data" string of each
// message and replies null. `on_ready` and `on_finish(ms)` run on the main thread.
void open_raw_side(std::function<void(WebKitWebView*)> on_ready, std::function<void(double ms)> on_finish);

}  // namespace kavro::bench
