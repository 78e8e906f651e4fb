// The page-to-shell round trip, side by side with the bare platform in the same run.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "raw_webkit.hpp"

int main(int argc, char** argv) {
  const int sequential = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int batches = argc > 2 ? std::atoi(argv[2]) : 100;
  gtk_init();
  const auto raw = kavro::bench::raw_webkit_round_trips(sequential, batches);
  kavro::bench::print_row("raw script message", raw);
  return 0;
}
