/*
 * Pins the exact output of the hand-off address functions. Two tables drive next_path and
 * percent_encode through one parameterised test each, and plain tests check how
 * session_handoff_url combines them with the base address. A new input needs just another table
 * row.
 */
#include "kavro/signin/handoff.hpp"

#include <gtest/gtest.h>

#include <string>

#include "requests/sign_in_base.hpp"

namespace kavro::signin {
namespace {

// One table row, shared by both suites. The name becomes part of the test's name, so it must be
// unique within its table and hold only letters, digits and underscores.
struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in place of its
// raw bytes, which may be control characters or invalid UTF-8.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

class NextPath : public ::testing::TestWithParam<Case> {};

TEST_P(NextPath, ReducesTheAddress) {
  EXPECT_EQ(next_path(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NextPath,
    ::testing::Values(
        Case{"panel_address", "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2",
             "/app/tamsel?standalone=1&sv=1.0.0.2"},
        Case{"host_only", "https://panel.kavro.ir", "/"},
        Case{"host_then_query", "https://panel.kavro.ir?x=1", "/?x=1"},
        Case{"host_then_fragment", "https://panel.kavro.ir#top", "/#top"},
        Case{"user_info_and_port", "https://user:pw@panel.kavro.ir:8443/p", "/p"},
        Case{"leading_double_slash_path", "https://panel.kavro.ir//a//b", "/a//b"},
        Case{"slashes_only_path", "https://panel.kavro.ir///", "/"},
        Case{"empty_host", "https:///x", "/x"},
        Case{"spaces_around", "  https://panel.kavro.ir/a  ", "/a"},
        Case{"tabs_and_line_breaks_around", "\t\r\nhttps://panel.kavro.ir/a?b=1\n\t", "/a?b=1"},
        Case{"no_break_space_and_ideographic_space_around",
             "\u00A0https://panel.kavro.ir/a\u3000", "/a"},
        Case{"inner_space_kept", "https://panel.kavro.ir/a b?c d", "/a b?c d"},
        Case{"path_only", "/a/b", "/a/b"},
        Case{"first_segment_is_host", "a/b", "/b"},
        Case{"word_only", "abc", "/"},
        Case{"empty", "", "/"},
        Case{"white_space_only", " \t\n", "/"},
        Case{"network_path", "//elsewhere/x", "/elsewhere/x"},
        Case{"absolute_address_in_query", "/p?u=https://other.example/y", "/y"},
        Case{"query_without_path_no_scheme", "?q=1", "/?q=1"},
        Case{"fragment_without_path_no_scheme", "#f", "/#f"},
        Case{"query_before_slash", "https://h?a=/b", "/?a=/b"},
        Case{"fragment_holding_slashes", "https://h#//x", "/#//x"},
        Case{"nothing_decoded_or_resolved", "https://h/%2F/../A\\b?%41#%42",
             "/%2F/../A\\b?%41#%42"},
        Case{"non_ascii_kept", "https://h/\u00E9t\u00E9?q=\u0645", "/\u00E9t\u00E9?q=\u0645"},
        Case{"scheme_only", "https://", "/"},
        Case{"only_first_scheme_separator", "x://y://z/w", "/z/w"}),
    CaseName);

class PercentEncode : public ::testing::TestWithParam<Case> {};

TEST_P(PercentEncode, EncodesEveryByteOutsideTheKeptSet) {
  EXPECT_EQ(percent_encode(GetParam().input), GetParam().expected);
}

// The row of low bytes passes an explicit length of 4, because a string built from the bare
// literal would end at its leading zero byte. The character rows expect UTF-8 bytes, so U+00E9
// counts as two bytes, C3 and A9.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentEncode,
    ::testing::Values(
        Case{"empty", "", ""},
        Case{"kept_set_unchanged",
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~",
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"},
        Case{"space_is_not_plus", " ", "%20"},
        Case{"reserved", "/?=&#%+", "%2F%3F%3D%26%23%25%2B"},
        Case{"already_encoded_is_encoded_again", "%2F", "%252F"},
        Case{"two_byte_character", "\u00E9", "%C3%A9"},
        Case{"four_byte_character", "\U0001F600", "%F0%9F%98%80"},
        Case{"low_byte_gets_leading_zero", std::string("\x00\x01\x0F\x1F", 4), "%00%01%0F%1F"},
        Case{"high_bytes_upper_case", "\x7F\xAB\xFF", "%7F%AB%FF"},
        Case{"other_ascii_punctuation", "!*'();:@$,[]\\^`{|}\"<>", 
             "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D%5C%5E%60%7B%7C%7D%22%3C%3E"},
        Case{"base64_ticket", "ab+c/d==", "ab%2Bc%2Fd%3D%3D"}),
    CaseName);

// The expected address is spelled out in full instead of being built from signin_base_address(),
// so a changed host fails here too. The ticket holds only kept characters and passes unchanged,
// while the separators of the next path are encoded.
TEST(SessionHandoffUrl, CarriesTheTicketAndTheNextPathOfThePanelAddress) {
  const std::string next =
      next_path("https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2");
  EXPECT_EQ(session_handoff_url("Tk-0.9_x~AbCdEfGhIj", next),
            "https://panel.kavro.ir/api/sso/session?ticket=Tk-0.9_x~AbCdEfGhIj"
            "&next=%2Fapp%2Ftamsel%3Fstandalone%3D1%26sv%3D1.0.0.2");
}

// The double slash comes out as "%2F%2F": collapsing it is next_path's work, not this function's.
TEST(SessionHandoffUrl, EncodesBothValuesButDoesNotReduceTheNextPath) {
  EXPECT_EQ(session_handoff_url("a+b/c=", "//x y/\u00E9"),
            signin_base_address() +
                "/api/sso/session?ticket=a%2Bb%2Fc%3D&next=%2F%2Fx%20y%2F%C3%A9");
  // Empty values still leave both parameter names in the address.
  EXPECT_EQ(session_handoff_url("", ""), signin_base_address() + "/api/sso/session?ticket=&next=");
}

// There must be no trailing slash, since session_handoff_url appends a path that begins with one.
TEST(SigninBaseAddress, IsTheSchemeAndThePanelHostOnly) {
  EXPECT_EQ(signin_base_address(), "https://panel.kavro.ir");
}

}  // namespace
}  // namespace kavro::signin
