#include <gtest/gtest.h>

#include <string>

#include "offline_page.hpp"

namespace kavro::shell {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HtmlEscape, ReplacesTheFourCharactersOnce) {
  EXPECT_EQ(html_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(html_escape("&lt;"), "&amp;lt;");
  EXPECT_EQ(html_escape("\xd8\xaa\xd9\x85"), "\xd8\xaa\xd9\x85");
}

TEST(ScriptStringLiteral, KeepsEveryCharacterAndCannotEndTheLiteralOrTheScript) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2",
       "\"https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2\""},
      {"a\"b\\c'd", "\"a\\\"b\\\\c'd\""},
      {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
      {"\n\r\t\x7f", "\"\\u000a\\u000d\\u0009\\u007f\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},
      {"\xd8\xaa\xd9\x85", "\"\\u062a\\u0645\""},
      {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
      {"", "\"\""},
  };
  for (const auto& [text, literal] : cases) EXPECT_EQ(script_string_literal(text), literal) << text;
}

TEST(OfflinePage, FillsTheTemplateInOnePass) {
  const std::string page =
      offline_page_html({"Tamsel & <Roster> \"{{detail}}\"", "https://panel.kavro.ir/a?\"</script>"}, 13);
  EXPECT_EQ(occurrences(page, "Tamsel &amp; &lt;Roster&gt; &quot;{{detail}}&quot;"), 2U);
  EXPECT_EQ(occurrences(page, "<small>\xda\xa9\xd8\xaf\xd9\x90 \xd8\xae\xd8\xb7\xd8\xa7 \xc2\xb7 error 13</small>"), 1U);
  EXPECT_EQ(occurrences(page, "var retry = \"https://panel.kavro.ir/a?\\\"\\u003c/script\\u003e\";"), 1U);
  EXPECT_EQ(occurrences(page, "</script>"), 1U);
  EXPECT_EQ(occurrences(page, "{{"), 2U);  // only those of the title
  EXPECT_EQ(offline_detail_line(-3), "\xda\xa9\xd8\xaf\xd9\x90 \xd8\xae\xd8\xb7\xd8\xa7 \xc2\xb7 error -3");
}

}  // namespace
}  // namespace kavro::shell
