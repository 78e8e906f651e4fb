// Window and web-view label patterns: "*" is the only wildcard and the whole label counts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "label_pattern.hpp"

namespace kavro::fw::detail {
namespace {

// A pattern, a label and whether the one must match the other.
struct MatchCase {
  std::string pattern;
  std::string label;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << '"' << c.pattern << (c.matches ? "\" matches \"" : "\" misses \"") << c.label << '"';
}

class LabelPatternMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(LabelPatternMatch, ComparesTheWholeLabel) {
  const auto pattern = LabelPattern::compile(GetParam().pattern);
  // Stops here when the pattern doesn't compile, as the next line reads through the result.
  ASSERT_TRUE(pattern) << pattern.error();
  EXPECT_EQ(pattern->matches(GetParam().label), GetParam().matches)
      << GetParam().pattern << " against \"" << GetParam().label << "\"";
}

// "*" may stand for nothing, yet the literal pieces around it can't share characters: "a*a" needs
// two letters, and "ab*ab" misses "aba" because the middle "a" would be used twice. "a*b*b" on
// "abb" needs the second "b" left for the last piece. Pieces must appear in order, so "*x*y*"
// misses "0y1x2". Bytes outside ASCII are compared like any others.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPatternMatch,
    testing::Values(MatchCase{"main", "main", true}, MatchCase{"main", "mai", false},
                    MatchCase{"main", "main ", false}, MatchCase{"main", "Main", false},
                    MatchCase{"", "", true}, MatchCase{"", "a", false},
                    MatchCase{"*", "", true}, MatchCase{"*", "anything-at-all", true},
                    MatchCase{"**", "", true}, MatchCase{"p-*", "p-", true}, MatchCase{"p-*", "p", false},
                    MatchCase{"p-*", "P-1", false}, MatchCase{"*b", "ab", true}, MatchCase{"*b", "ba", false},
                    MatchCase{"a*a", "a", false}, MatchCase{"a*a", "aa", true}, MatchCase{"a*a", "aba", true},
                    MatchCase{"a*b*c", "abc", true}, MatchCase{"a*b*c", "aXbYc", true},
                    MatchCase{"a*b*c", "acb", false}, MatchCase{"a*b*b", "abb", true},
                    MatchCase{"a*b*b", "ab", false}, MatchCase{"ab*ab", "abab", true},
                    MatchCase{"ab*ab", "aba", false}, MatchCase{"*x*y*", "0x1y2", true},
                    MatchCase{"*x*y*", "0y1x2", false}, MatchCase{"\xC3\xA9*", "\xC3\xA9t\xC3\xA9", true}));

// Other glob syntax is an error instead of being taken literally, so a pattern can't quietly mean
// something else than its writer expects. The last one is a backslash before "*": there is no
// escape for a literal star.
TEST(LabelPatternCompile, RefusesWildcardsItCannotHonour) {
  for (const char* pattern : {"ma?n", "[mM]ain", "main]", "a\\*"}) {
    const auto compiled = LabelPattern::compile(pattern);
    ASSERT_FALSE(compiled) << pattern;
    EXPECT_NE(compiled.error().find("unsupported wildcard"), std::string::npos) << compiled.error();
  }
}

}  // namespace
}  // namespace kavro::fw::detail
