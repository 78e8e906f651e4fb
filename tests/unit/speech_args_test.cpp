#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "speech_args.hpp"

namespace kavro::shell {
namespace {

const std::string kGrin = "\xf0\x9f\x98\x80";  // U+1F600, four bytes

TEST(SpeechText, IsCutToItsFirst400ScalarValues) {
  const std::string a399(399, 'a');
  struct Case {
    std::string text;
    std::string cut;
  };
  const Case cases[] = {
      {a399 + kGrin + "b", a399 + kGrin},  // the four-byte 400th character stays whole
      {a399 + "b", a399 + "b"},            // exactly 400: whole
      {std::string(400, 'x') + "\xd8\xb3", std::string(400, 'x')},
      {"", ""},
      {"ab\xff", "ab\xef\xbf\xbd"},  // an invalid byte becomes U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(first_characters(c.text, 400), c.cut) << c.text.size();
}

TEST(SpeechText, BlankMeansOnlyUnicodeWhiteSpace) {
  for (const char* blank : {"", " ", " \t\r\n\v\f", "\xc2\xa0\xe3\x80\x80\xc2\x85"}) {
    EXPECT_TRUE(is_blank(blank)) << blank;
  }
  for (const char* text : {" a ", "\xe2\x80\x8b", "-"}) EXPECT_FALSE(is_blank(text)) << text;
}

TEST(SpeechRate, MapsToTheProgramsRangeIn32BitFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, const char*> cases[] = {
      {1.0f, "0"},    {2.0f, "100"},  {0.5f, "-50"},  {0.1f, "-90"},   {0.0f, "-90"},
      {-1.0f, "-90"}, {2.5f, "100"},  {1.125f, "13"}, {0.875f, "-13"}, {1.005f, "0"},
      {1.015f, "1"},  {1.5f, "50"},   {inf, "100"},   {-inf, "-90"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const auto& [rate, text] : cases) EXPECT_EQ(rate_argument(rate), text) << rate;
}

TEST(SpeechLanguage, TakesThePartBeforeTheFirstDashOrUnderscore) {
  const std::pair<const char*, const char*> cases[] = {
      {"fa-IR", "fa"}, {"en_US", "en"}, {"fa", "fa"}, {"", ""}, {"-IR", ""}, {"zh_Hant-TW", "zh"},
  };
  for (const auto& [lang, part] : cases) EXPECT_EQ(language_argument(lang), part) << lang;
}

TEST(SpeechArguments, EndTheOptionsBeforeTheText) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(speak_arguments("-C", std::nullopt, 1.0f), (Args{"-r", "0", "--", "-C"}));
  EXPECT_EQ(speak_arguments(" hi ", std::string("fa-IR"), 2.0f), (Args{"-r", "100", "-l", "fa", "--", " hi "}));
  EXPECT_EQ(speak_arguments("x", std::string(""), 0.5f), (Args{"-r", "-50", "-l", "", "--", "x"}));
  EXPECT_EQ(cancel_arguments(), (Args{"-C"}));
}

}  // namespace
}  // namespace kavro::shell
