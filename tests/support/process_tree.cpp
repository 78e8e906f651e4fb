/*
 * Finds processes by climbing instead of descending: process_table() maps each pid to its parent
 * and name, and web_processes_of() picks entries by name and follows their parent links up towards
 * the root.
 */
#include "kavro/test_support/process_tree.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavro::test_support {

std::map<pid_t, ProcessEntry> process_table() {
  std::map<pid_t, ProcessEntry> table;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may hold spaces; the fields after it do not.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    // A process that ended during the scan leaves the line empty and is dropped here.
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    ProcessEntry process;
    rest >> state >> process.parent;
    process.name = line.substr(open + 1, close - open - 1);
    table[static_cast<pid_t>(std::stol(id))] = std::move(process);
  }
  return table;
}

std::vector<pid_t> web_processes_of(pid_t root) {
  auto table = process_table();
  std::vector<pid_t> found;
  for (const auto& [pid, process] : table) {
    if (process.name.rfind("WebKitWebProces", 0) != 0) continue;
    // Climbing ends at pid 1 or 0, so a root of 1 matches nothing. A parent absent from the
    // snapshot gets an empty entry from table[up], whose parent 0 ends the climb; inserting into a
    // std::map keeps the outer iteration valid.
    for (pid_t up = process.parent; up > 1; up = table[up].parent) {
      if (up == root) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace kavro::test_support
