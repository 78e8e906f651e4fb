#include "contender_log.hpp"

#include <optional>
#include <sstream>

namespace kavro::signin::testing {
namespace {

// A holder inside the lock; pid 0 when nobody is. (An optional here trips a false
// maybe-uninitialized warning of g++ 12 at -O2.)
struct OpenTurn {
  long pid = 0;
  std::int64_t read = 0;
  explicit operator bool() const { return pid != 0; }
  const OpenTurn* operator->() const { return this; }
  void reset() { *this = OpenTurn{}; }
};

}  // namespace

int LogVerdict::total_completed() const {
  int total = 0;
  for (const auto& [pid, turns] : completed) total += turns;
  return total;
}

LogVerdict check_contender_log(std::string_view log) {
  LogVerdict verdict;
  OpenTurn open;
  // The counter values the next holder may read: one value, or two after a kill that may
  // or may not have come after the write.
  std::int64_t next_lowest = 0;
  std::int64_t next_highest = 0;
  std::istringstream lines{std::string(log)};
  std::string line;
  auto fail = [&](const std::string& why) {
    verdict.exclusive = false;
    verdict.problem = why + ": \"" + line + "\"";
  };
  while (verdict.exclusive && std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string word;
    long pid = 0;
    fields >> word >> pid;
    if (word == "enter") {
      std::int64_t read = -1;
      fields >> read;
      if (open) fail("entered while another process was inside");
      else if (read < next_lowest || read > next_highest) fail("an increment was lost");
      else open = OpenTurn{pid, read};
    } else if (word == "leave") {
      std::int64_t written = -1;
      fields >> written;
      if (!open || open->pid != pid) fail("left without having entered");
      else if (written != open->read + 1) fail("wrote a value other than the one it read plus one");
      else {
        ++verdict.completed[pid];
        next_lowest = next_highest = written;
        open.reset();
      }
    } else if (word == "killed") {
      if (open && open->pid == pid) {
        ++verdict.kills_inside;
        next_lowest = open->read;
        next_highest = open->read + 1;
        open.reset();
      }
    } else {
      fail("unknown line");
    }
  }
  if (verdict.exclusive && open) {
    line = "enter " + std::to_string(open->pid);
    fail("a holder never left");
  }
  verdict.final_lowest = next_lowest;
  verdict.final_highest = next_highest;
  return verdict;
}

}  // namespace kavro::signin::testing
