#pragma once
// The running processes, as /proc shows them.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace kavro::test_support {

struct ProcessEntry {
  pid_t parent = 0;
  std::string name;  // the kernel keeps its first 15 bytes
};

std::map<pid_t, ProcessEntry> process_table();

// The web engine's page processes below `root`, wherever a sandbox put them in the tree.
std::vector<pid_t> web_processes_of(pid_t root);

}  // namespace kavro::test_support
