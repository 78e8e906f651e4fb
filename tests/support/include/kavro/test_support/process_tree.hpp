#pragma once
// Processes below a given one, found in /proc.
#include <sys/types.h>

#include <vector>

namespace kavro::test_support {

// The web engine's page processes below `root`, wherever a sandbox put them in the tree.
std::vector<pid_t> web_processes_of(pid_t root);

}  // namespace kavro::test_support
