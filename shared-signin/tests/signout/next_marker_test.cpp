#include <gtest/gtest.h>

#include <limits>

#include "signout/next_signed_out_at.hpp"

namespace kavro::signin {
namespace {

TEST(NextSignedOutAt, IsNewerThanThePreviousAndAtLeastNow) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t previous, now, next;
  };
  const Case cases[] = {
      {0, 1'700'000'000'000, 1'700'000'000'000},                  // no marker yet
      {1'700'000'000'000, 1'700'000'000'000, 1'700'000'000'001},  // same millisecond
      {1'800'000'000'000, 1'700'000'000'000, 1'800'000'000'001},  // a marker in the future
      {1'600'000'000'000, 1'700'000'000'000, 1'700'000'000'000},
      {-5, 0, 0},
      {kMax, 1'700'000'000'000, 1'700'000'000'000},  // no successor: the current time
      {kMax - 1, 0, kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next_signed_out_at(c.previous, c.now), c.next) << c.previous << " " << c.now;
  }
}

}  // namespace
}  // namespace kavro::signin
