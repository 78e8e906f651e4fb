#include "kavro/signin/signin_log.hpp"

#include <cstdio>
#include <string>

namespace kavro::signin {

void signin_log(std::string_view event) {
  std::string line = "[kavro-signin] ";
  line.append(event);
  line.push_back('\n');
  // Without a standard error stream the line is lost, as it is for every program.
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
  (void)std::fflush(stderr);
}

}  // namespace kavro::signin
