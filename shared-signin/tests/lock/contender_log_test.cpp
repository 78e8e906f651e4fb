/*
 * Feeds short hand-written logs to check_contender_log and compares its verdict with the known
 * answer, without starting a process or taking a lock. The parameterized cases look only at
 * whether a log counts as exclusive. A separate test checks the turn counts, the kills inside and
 * the range of the final counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "contender_log.hpp"

namespace kavro::signin::testing {
namespace {

struct LogCase {
  const char* label;
  const char* log;
  bool exclusive;
};

class ContenderLogCheck : public ::testing::TestWithParam<LogCase> {};

// The soak tests rest on this checker, so it must reject every way a lock can fail.
TEST_P(ContenderLogCheck, TellsExclusiveTurnsFromBrokenOnes) {
  EXPECT_EQ(check_contender_log(GetParam().log).exclusive, GetParam().exclusive);
}

// A kill leaves two valid continuations: after "enter 1 0" and "killed 1" the next holder may read
// 0 or 1, but 2 is rejected. An open turn with no kill, as in never_left, is rejected too.
INSTANTIATE_TEST_SUITE_P(
    Logs, ContenderLogCheck,
    ::testing::Values(
        LogCase{"turns_in_order", "enter 1 0\nleave 1 1\nenter 2 1\nleave 2 2\n", true},
        LogCase{"overlap", "enter 1 0\nenter 2 0\nleave 1 1\nleave 2 1\n", false},
        LogCase{"lost_increment", "enter 1 0\nleave 1 1\nenter 2 0\nleave 2 1\n", false},
        LogCase{"leave_by_other", "enter 1 0\nleave 2 1\n", false},
        LogCase{"never_left", "enter 1 0\n", false},
        LogCase{"killed_before_write", "enter 1 0\nkilled 1\nenter 2 0\nleave 2 1\n", true},
        LogCase{"killed_after_write", "enter 1 0\nkilled 1\nenter 2 1\nleave 2 2\n", true},
        LogCase{"killed_outside", "enter 1 0\nkilled 2\nleave 1 1\n", true},
        LogCase{"after_kill_skipped_ahead", "enter 1 0\nkilled 1\nenter 2 2\nleave 2 3\n", false}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

TEST(ContenderLogCount, CountsTurnsPerProcessAndTheFinalRange) {
  // Process 7 is killed in its second turn after reading 2, so that turn is not counted as
  // completed. It may or may not have written 3 by then, hence the final range of 2 to 3.
  auto verdict = check_contender_log("enter 7 0\nleave 7 1\nenter 8 1\nleave 8 2\nenter 7 2\nkilled 7\n");
  ASSERT_TRUE(verdict.exclusive) << verdict.problem;
  EXPECT_EQ(verdict.completed.at(7), 1);
  EXPECT_EQ(verdict.completed.at(8), 1);
  EXPECT_EQ(verdict.kills_inside, 1);
  EXPECT_EQ(verdict.final_lowest, 2);
  EXPECT_EQ(verdict.final_highest, 3);
}

}  // namespace
}  // namespace kavro::signin::testing
