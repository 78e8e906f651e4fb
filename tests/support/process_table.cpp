/*
 * Reads process details from /proc. process_table() takes one snapshot, descendants_of() walks
 * down it from a pid, and web_processes_of() filters that result by name, while resident_kib()
 * reads a single process's status file.
 */
#include "kavro/test_support/process_table.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavro::test_support {

std::vector<ProcessEntry> process_table() {
  std::vector<ProcessEntry> table;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name in parentheses may hold spaces; the fields after it do not.
    auto open = line.find('(');
    // Searching from the end copes with a name that itself holds a parenthesis: "7 (a) b) S 1"
    // gives the name "a) b" and parent 1.
    auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    ProcessEntry process;
    rest >> state >> process.parent;
    process.pid = static_cast<pid_t>(std::stoi(name));
    process.name = line.substr(open + 1, close - open - 1);
    table.push_back(std::move(process));
  }
  return table;
}

std::vector<ProcessEntry> descendants_of(pid_t parent) {
  const auto table = process_table();
  // Serves as the work queue: pids appended during the loop are visited later. With 10 the parent
  // of 11 and 11 of 12, starting at 10 finds 11, then 12; the start itself is not reported.
  std::vector<pid_t> family{parent};
  std::vector<ProcessEntry> found;
  for (std::size_t at = 0; at < family.size(); ++at) {
    for (const auto& process : table) {
      if (process.parent != family[at]) continue;
      family.push_back(process.pid);
      found.push_back(process);
    }
  }
  return found;
}

std::vector<pid_t> web_processes_of(pid_t root) {
  std::vector<pid_t> found;
  for (const auto& process : descendants_of(root)) {
    // These are the 15 characters the kernel keeps of the longer name.
    if (process.name.rfind("WebKitWebProces", 0) == 0) found.push_back(process.pid);
  }
  return found;
}

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // std::stol skips the padding and stops at the unit after the number.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace kavro::test_support
