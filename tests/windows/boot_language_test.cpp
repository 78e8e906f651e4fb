#include <gtest/gtest.h>

#include "boot_language.hpp"
#include "identity.hpp"
#include "kavro/platform/env.hpp"
#include "standins.hpp"

namespace kavro::shell {
namespace {

using platform::testing::ScratchDir;
using platform::testing::StandIns;

// The real `reg` prints the value's line between blank lines, with CRLF line ends.
std::string reg_listing(const std::string& type, const std::string& value) {
  return "\r\nHKEY_CURRENT_USER\\Software\\kavro\\Kavro-tamsel\r\n    Installer Language    " +
         type + "    " + value + "\r\n\r\n";
}

TEST(BootLanguageFromReg, TheInstallersLanguageGivesTheBootLanguage) {
  struct Case {
    std::string out;
    int exit_code;
    std::string language;
  };
  // The values are Windows language identifiers in decimal: 1033 and 2057 are two kinds of English
  // and both give "en", while 1036, French, gives nothing. 0x429 is 1065 in hexadecimal, yet as a
  // REG_DWORD it yields no language.
  const Case cases[] = {
      {reg_listing("REG_SZ", "1065"), 0, "fa"},
      {reg_listing("REG_SZ", "1033"), 0, "en"},
      {reg_listing("REG_SZ", "1025"), 0, "ar"},
      {reg_listing("REG_SZ", "2057"), 0, "en"},
      {reg_listing("REG_SZ", "1036"), 0, ""},
      {reg_listing("REG_DWORD", "0x429"), 0, ""},
      {"", 1, ""},  // the key or the value is missing
      {reg_listing("REG_SZ", "1065"), 1, "fa"},  // the exit status is not looked at
  };
  for (const auto& c : cases) {
    // Made anew for each case, so the run count below starts from zero.
    ScratchDir dir;
    StandIns standins(dir.path());
    standins.answer(c.out, c.exit_code != 0 ? "ERROR: The system was unable to find the specified "
                                              "registry key or value.\r\n"
                                            : "",
                    c.exit_code);
    EXPECT_EQ(read_boot_language(identity()), c.language) << c.out;
    const auto runs = standins.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"query", "HKCU\\Software\\kavro\\Kavro-tamsel",
                                                      "/v", "Installer Language"}));
    // The arguments above are already split; the raw line also shows that the value name, which
    // holds a space, was quoted.
    EXPECT_TRUE(runs[0].line.ends_with(
        " query HKCU\\Software\\kavro\\Kavro-tamsel /v \"Installer Language\""))
        << runs[0].line;
  }
}

TEST(BootLanguageFromReg, APublisherComesFirstAndOnlyANumberEndsTheSearch) {
  ScratchDir dir;
  StandIns standins(dir.path());
  Identity id = identity();
  id.publisher = "Maker";
  standins.answer("", "ERROR\r\n", 1);
  EXPECT_EQ(read_boot_language(id), "");
  auto runs = standins.runs();
  // A failed query for the publisher's key leads to a second one under the fallback name.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].args[1], "HKCU\\Software\\Maker\\Kavro-tamsel");
  EXPECT_EQ(runs[1].args[1], "HKCU\\Software\\kavro\\Kavro-tamsel");

  standins.answer(reg_listing("REG_SZ", "1036"));
  EXPECT_EQ(read_boot_language(id), "");
  // Runs add up over the test: two from the failed search and one from this call.
  EXPECT_EQ(standins.runs().size(), 3u);  // French is a number: no second candidate
}

TEST(BootLanguageFromReg, NoRegAnywhereGivesNoLanguage) {
  const auto old_path = platform::env_get("PATH").value_or("");
  platform::env_set("PATH", "C:\\kavro-nonexistent");
  EXPECT_EQ(read_boot_language(identity()), "");
  // PATH belongs to the whole process, so later tests would otherwise inherit the broken one.
  platform::env_set("PATH", old_path);
}

}  // namespace
}  // namespace kavro::shell
