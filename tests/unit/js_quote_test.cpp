#include <gtest/gtest.h>

#include "init_script.hpp"
#include "js_quote.hpp"

namespace kavro::shell {
namespace {

struct QuoteCase {
  std::string in;
  std::string out;
};

class QuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, WritesAJavaScriptStringLiteral) {
  EXPECT_EQ(quote_js_string(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, QuoteTest,
    ::testing::Values(
        QuoteCase{"", R"("")"},
        QuoteCase{"https://panel.kavro.ir/a?b=1&c=2", R"("https://panel.kavro.ir/a?b=1&c=2")"},
        QuoteCase{"say \"hi\"", R"("say \"hi\"")"},
        QuoteCase{"a\\b", R"("a\\b")"},
        QuoteCase{"it's", R"("it's")"},
        QuoteCase{"\t\r\n", R"("\t\r\n")"},
        QuoteCase{std::string("a\0b", 3), R"("a\0b")"},
        QuoteCase{"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
        QuoteCase{"\xc2\x85", R"("\u{85}")"},                      // C1 control
        QuoteCase{"e\xcc\x81", R"("e\u{301}")"},                    // combining acute
        QuoteCase{"\xe2\x80\x8b", R"("\u{200b}")"},                 // zero-width space (format)
        QuoteCase{"\xe2\x80\xa8", R"("\u{2028}")"},                 // line separator
        QuoteCase{"a\xc2\xa0z", R"("a\u{a0}z")"},                   // no-break space
        QuoteCase{"\xee\x80\x80", R"("\u{e000}")"},                 // private use
        QuoteCase{"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "\"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\""},  // Persian letters
        QuoteCase{"caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""},
        QuoteCase{"\xff", "\"\xef\xbf\xbd\""}));  // invalid UTF-8 reads as U+FFFD

TEST(InitScript, PrefixThenBridgeScriptVerbatim) {
  EXPECT_EQ(main_window_init_script("https://panel.kavro.ir/app", "fa", "BRIDGE();"),
            "window.__KV_PANEL_URL=\"https://panel.kavro.ir/app\";\n"
            "window.__KV_BOOT_LANG=\"fa\";\nBRIDGE();");
  EXPECT_EQ(main_window_init_script("https://panel.kavro.ir/\"x\\", "", ""),
            "window.__KV_PANEL_URL=\"https://panel.kavro.ir/\\\"x\\\\\";\n"
            "window.__KV_BOOT_LANG=\"\";\n");
}

}  // namespace
}  // namespace kavro::shell
