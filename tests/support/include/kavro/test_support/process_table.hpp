#pragma once
// The machine's processes as /proc lists them, for tests and benchmarks that follow the
// processes a program started.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kavro::test_support {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;  // the command name, as the kernel shortens it
};

std::vector<ProcessEntry> process_table();

// The children of `parent`, their children and so on.
std::vector<ProcessEntry> descendants_of(pid_t parent);

// The web engine's page processes below `root`, wherever a sandbox put them in the tree.
std::vector<pid_t> web_processes_of(pid_t root);

// The resident memory of a process in KiB; 0 when it cannot be read.
long resident_kib(pid_t pid);

}  // namespace kavro::test_support
