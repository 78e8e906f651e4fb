#include "fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace kavro::shell {

void fatal_stop(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace kavro::shell
