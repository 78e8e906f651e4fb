// The page-to-shell round trip, side by side with the bare platform in the same run: the
// two sides alternate in both orders (bare, shell, shell, bare), so a drift of the machine
// during the run weighs on both alike.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "raw_webkit.hpp"
#include "shell_invoke.hpp"

namespace {

using kavro::bench::RoundTrips;

// The two runs of one side as one series.
RoundTrips pooled(const RoundTrips& a, const RoundTrips& b) {
  RoundTrips all = a;
  all.sequential_ms.insert(all.sequential_ms.end(), b.sequential_ms.begin(), b.sequential_ms.end());
  all.in_flight_calls_per_s = (a.in_flight_calls_per_s + b.in_flight_calls_per_s) / 2;
  all.main_thread_cpu_us_per_call = (a.main_thread_cpu_us_per_call + b.main_thread_cpu_us_per_call) / 2;
  return all;
}

double ratio(double shell, double raw) { return raw > 0 ? shell / raw : 0; }

}  // namespace

int main(int argc, char** argv) {
  const int sequential = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int batches = argc > 2 ? std::atoi(argv[2]) : 100;
  const std::string_view only = argc > 3 ? argv[3] : "";  // "raw" or "shell" for profiling
  gtk_init();
  using kavro::bench::percentile;
  using kavro::bench::print_row;
  if (only == "raw" || only == "shell") {
    const auto alone = only == "raw" ? kavro::bench::raw_webkit_round_trips(sequential, batches)
                                     : kavro::bench::shell_invoke_round_trips(sequential, batches);
    print_row(only == "raw" ? "raw script message" : "shell invoke (kavro_app_ready)", alone);
    return 0;
  }
  const auto raw_first = kavro::bench::raw_webkit_round_trips(sequential, batches);
  const auto shell_first = kavro::bench::shell_invoke_round_trips(sequential, batches);
  const auto shell_second = kavro::bench::shell_invoke_round_trips(sequential, batches);
  const auto raw_second = kavro::bench::raw_webkit_round_trips(sequential, batches);
  print_row("1 raw script message", raw_first);
  print_row("2 shell invoke", shell_first);
  print_row("3 shell invoke", shell_second);
  print_row("4 raw script message", raw_second);
  const auto raw = pooled(raw_first, raw_second);
  const auto shell = pooled(shell_first, shell_second);
  print_row("raw, both runs", raw);
  print_row("shell, both runs", shell);
  std::printf("shell/raw: median %.2f  p99 %.2f  64 in flight %.2f  main-thread CPU %.2f\n",
              ratio(percentile(shell.sequential_ms, 0.5), percentile(raw.sequential_ms, 0.5)),
              ratio(percentile(shell.sequential_ms, 0.99), percentile(raw.sequential_ms, 0.99)),
              ratio(shell.in_flight_calls_per_s, raw.in_flight_calls_per_s),
              ratio(shell.main_thread_cpu_us_per_call, raw.main_thread_cpu_us_per_call));
  return 0;
}
