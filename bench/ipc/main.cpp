// The page-to-shell round trip, side by side with the bare platform in the same run.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "raw_webkit.hpp"
#include "shell_invoke.hpp"

int main(int argc, char** argv) {
  const int sequential = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int batches = argc > 2 ? std::atoi(argv[2]) : 100;
  const std::string_view only = argc > 3 ? argv[3] : "";  // "raw" or "shell" for profiling
  gtk_init();
  const auto raw = only == "shell" ? kavro::bench::RoundTrips{}
                                   : kavro::bench::raw_webkit_round_trips(sequential, batches);
  const auto shell = only == "raw" ? kavro::bench::RoundTrips{}
                                   : kavro::bench::shell_invoke_round_trips(sequential, batches);
  kavro::bench::print_row("raw script message", raw);
  kavro::bench::print_row("shell invoke (kavro_app_ready)", shell);
  const double raw_median = kavro::bench::percentile(raw.sequential_ms, 0.5);
  if (raw_median > 0) {
    std::printf("median ratio shell/raw: %.2f\n",
                kavro::bench::percentile(shell.sequential_ms, 0.5) / raw_median);
  }
  return 0;
}
