#pragma once
// Figures of one round-trip series: native-side gaps between consecutive calls of a
// sequential loop, and the page's throughput with many calls in flight.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace kavro::bench {

struct RoundTrips {
  std::vector<double> sequential_ms;  // one entry per call
  double in_flight_calls_per_s = 0;
  double main_thread_cpu_us_per_call = 0;  // the native side's own work, sequential part
};

// CPU time of the calling thread, which is less disturbed by other load than wall time.
inline double thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

inline void print_row(const char* name, const RoundTrips& r) {
  double total = 0;
  for (double ms : r.sequential_ms) total += ms;
  const double per_s = total > 0 ? 1000.0 * static_cast<double>(r.sequential_ms.size()) / total : 0;
  std::printf("%-24s median %7.3f ms  p99 %7.3f ms  sequential %6.0f calls/s  "
              "64 in flight %6.0f calls/s  main-thread CPU %6.1f us/call\n",
              name, percentile(r.sequential_ms, 0.5), percentile(r.sequential_ms, 0.99), per_s,
              r.in_flight_calls_per_s, r.main_thread_cpu_us_per_call);
}

// The page script both sides run: `call(i)` posts one message and returns its promise.
inline std::string driver_script(int sequential, int batches) {
  return "async function drive(call, finish) {\n"
         "  for (let i = 0; i < 200; i++) await call(i);\n"  // warm-up
         "  for (let i = 0; i < " + std::to_string(sequential) + "; i++) await call(i);\n"
         "  const t0 = performance.now();\n"
         "  for (let b = 0; b < " + std::to_string(batches) + "; b++) {\n"
         "    const all = [];\n"
         "    for (let i = 0; i < 64; i++) all.push(call(i));\n"
         "    await Promise.all(all);\n"
         "  }\n"
         "  finish((64 * " + std::to_string(batches) + ") / ((performance.now() - t0) / 1000));\n"
         "}\n";
}

}  // namespace kavro::bench
