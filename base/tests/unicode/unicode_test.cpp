// The one UTF-8 decoder: invalid input is replaced sequence by sequence, as browsers do.
#include <gtest/gtest.h>

#include "kavro/base/unicode.hpp"

namespace kavro {
namespace {

struct DecodeCase {
  const char* bytes;
  std::u32string code_points;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReplacesEachMaximalInvalidSubsequenceOnce) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(decode_utf8_lossy(c.bytes), c.code_points);
  EXPECT_EQ(to_valid_utf8(c.bytes), encode_utf8(c.code_points));
  EXPECT_EQ(is_valid_utf8(c.bytes), c.code_points.find(U'\uFFFD') == std::u32string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(DecodeCase{"a\xd8\xa7\xe2\x82\xac\xf0\x9f\x98\x80", U"a\u0627\u20ac\U0001F600"},
                      DecodeCase{"\xc0\xaf", U"\uFFFD\uFFFD"},          // overlong lead
                      DecodeCase{"\xe0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
                      DecodeCase{"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                      DecodeCase{"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
                      DecodeCase{"\xe2\x82x", U"\uFFFDx"},              // truncated, then ASCII
                      DecodeCase{"\xf0\x9f\x98", U"\uFFFD"},            // truncated at the end
                      DecodeCase{"\x80\xbf", U"\uFFFD\uFFFD"},          // lone continuations
                      DecodeCase{"\xff", U"\uFFFD"}));

}  // namespace
}  // namespace kavro
