#include "record/now_ms.hpp"

#include <chrono>

namespace kavro::signin {

std::int64_t now_ms() {
  using namespace std::chrono;
  auto since_epoch = system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  return duration_cast<milliseconds>(since_epoch).count();
}

}  // namespace kavro::signin
