#include <gtest/gtest.h>

#include "kavro/signin/last_seen_signed_out_at.hpp"

namespace kavro::signin {
namespace {

// Each test runs in a process of its own, so the value starts from the process's start.
TEST(LastSeenSignedOutAt, StartsAtZeroAndSwapsInAnyValue) {
  EXPECT_EQ(load_last_seen_signed_out_at(), 0);
  EXPECT_EQ(swap_last_seen_signed_out_at(1'767'000'000'000), 0);
  EXPECT_EQ(load_last_seen_signed_out_at(), 1'767'000'000'000);
  // A writer may also move it back, down to 0.
  EXPECT_EQ(swap_last_seen_signed_out_at(-5), 1'767'000'000'000);
  EXPECT_EQ(swap_last_seen_signed_out_at(0), -5);
  EXPECT_EQ(load_last_seen_signed_out_at(), 0);
}

}  // namespace
}  // namespace kavro::signin
