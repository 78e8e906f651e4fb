/*
 * Sets KAVRO_SHARED_SIGNIN to a series of values and checks what shared_signin_enabled() answers.
 * The switch is on by default: just a lone 0, once the white space around it is trimmed, turns it
 * off. The last test changes the variable between two calls, so a value cached at first use would
 * fail it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kavro/signin/shared_signin_switch.hpp"
#include "scoped_env.hpp"

namespace kavro::signin {
namespace {

struct SwitchCase {
  const char* label;
  std::optional<std::string> value;
  bool enabled;
};

class SharedSigninSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SharedSigninSwitch, IsOffOnlyForATrimmedZero) {
  testing::ScopedEnv env;
  env.set("KAVRO_SHARED_SIGNIN", GetParam().value);
  EXPECT_EQ(shared_signin_enabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SharedSigninSwitch,
    ::testing::Values(
        SwitchCase{"unset", std::nullopt, true}, SwitchCase{"empty", "", true},
        SwitchCase{"only_spaces", "  \t", true}, SwitchCase{"one", "1", true},
        SwitchCase{"false_word", "false", true}, SwitchCase{"double_zero", "00", true},
        SwitchCase{"zero_x", "0x", true}, SwitchCase{"zero_inner_space", "0 0", true},
        SwitchCase{"not_utf8", "0\xff", true}, SwitchCase{"zero", "0", false},
        SwitchCase{"zero_spaces", "  0  ", false}, SwitchCase{"zero_tab_newline", "\t0\n", false},
        SwitchCase{"zero_crlf_vt_ff", "\r\n\v\f0\r\n", false},
        SwitchCase{"zero_no_break_space", "\u00a00\u00a0", false},
        SwitchCase{"zero_ideographic_space", "\u30000", false}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

TEST(SharedSigninSwitchReading, FollowsTheEnvironmentOnEveryCall) {
  testing::ScopedEnv env;
  env.set("KAVRO_SHARED_SIGNIN", "0");
  EXPECT_FALSE(shared_signin_enabled());
  env.set("KAVRO_SHARED_SIGNIN", "1");
  EXPECT_TRUE(shared_signin_enabled());
}

}  // namespace
}  // namespace kavro::signin
