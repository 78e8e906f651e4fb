#pragma once
// The shared log that contender processes append to while they hold the device lock:
//   "enter <pid> <counter read>"  after taking the lock and reading the counter,
//   "leave <pid> <counter written>" after writing the counter, before releasing,
//   "killed <pid>" appended by the test once it has reaped a contender it killed.
// Appends are atomic, so the log is the order in which the holders really worked.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kavro::signin::testing {

struct LogVerdict {
  bool exclusive = true;    // never two holders, and no increment lost
  std::string problem;      // the first line that broke it
  std::map<long, int> completed;  // finished turns per process id
  int kills_inside = 0;     // kills that hit a holder between "enter" and "leave"
  // The counter's final value lies in [lowest, highest]; they differ only when the last
  // turn was cut short by a kill.
  std::int64_t final_lowest = 0;
  std::int64_t final_highest = 0;

  int total_completed() const;
};

LogVerdict check_contender_log(std::string_view log);

}  // namespace kavro::signin::testing
