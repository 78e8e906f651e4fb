/*
 * Checks the age limit of a lock file as a pure comparison of two given times, so no file, clock
 * or waiting is involved.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "lock/lock_staleness.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;

struct AgeCase {
  const char* label;
  std::chrono::nanoseconds age;  // now minus the modification time
  bool abandoned;
};

class LockStaleness : public ::testing::TestWithParam<AgeCase> {};

TEST_P(LockStaleness, CountsOnlyMoreThanTwentySecondsAsAbandoned) {
  // A fixed "now" keeps the limits exact. The file's time is now minus the age, so an age of -1h
  // dates the file one hour ahead.
  const platform::FileTime now{std::chrono::seconds(1'800'000'000)};
  EXPECT_EQ(lock_file_is_abandoned(now - GetParam().age, now), GetParam().abandoned);
}

// The limit itself still counts as live. One nanosecond more is abandoned, so an age cut down to
// whole seconds would fail here: 20s + 1ns would become 20s.
INSTANTIATE_TEST_SUITE_P(
    Ages, LockStaleness,
    ::testing::Values(AgeCase{"fresh", 0ns, false}, AgeCase{"nineteen_seconds", 19s, false},
                      AgeCase{"exactly_twenty_seconds", 20s, false},
                      AgeCase{"twenty_seconds_and_100ns", 20s + 100ns, true},
                      AgeCase{"twenty_seconds_and_1ns", 20s + 1ns, true},
                      AgeCase{"an_hour", 1h, true}, AgeCase{"future_second", -1s, false},
                      AgeCase{"future_hour", -1h, false}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

}  // namespace
}  // namespace kavro::signin
