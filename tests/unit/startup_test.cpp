#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "env_defaults.hpp"
#include "kavro/platform/language_id.hpp"
#include "launch_mode.hpp"
#include "panel_address.hpp"
#include "start_address.hpp"
#include "window_title.hpp"

namespace kavro::shell {
namespace {

TEST(PanelAddress, IsHttpsOnThePanelHostWithTheFixedPathAndQuery) {
  EXPECT_EQ(panel_address(), "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2");
}

struct ModeCase {
  std::vector<std::string> args;
  LaunchMode mode;
};

void PrintTo(const std::vector<std::string>& args, std::ostream* os) {
  for (const auto& a : args) *os << '[' << a << ']';
}
void PrintTo(const ModeCase& c, std::ostream* os) { PrintTo(c.args, os); }

class LaunchModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LaunchModeTest, ScansWholeArgumentsByteForByte) {
  EXPECT_EQ(launch_mode(GetParam().args), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LaunchModeTest,
    ::testing::Values(
        ModeCase{{"kavro-tamsel"}, LaunchMode::Shell},
        ModeCase{{"kavro-tamsel", "--kavro-signin-state"}, LaunchMode::SigninState},
        ModeCase{{"kavro-tamsel", "--kavro-signout"}, LaunchMode::Signout},
        ModeCase{{"kavro-tamsel", "--kavro-signout", "--kavro-signin-state"}, LaunchMode::SigninState},
        ModeCase{{"kavro-tamsel", "--kavro-signin-state", "x", "--kavro-signout"}, LaunchMode::SigninState},
        ModeCase{{"kavro-tamsel", "x", "y", "--kavro-signout"}, LaunchMode::Signout},
        ModeCase{{"--kavro-signout"}, LaunchMode::Signout},  // argument 0 counts too
        ModeCase{{"kavro-tamsel", "--KAVRO-SIGNOUT"}, LaunchMode::Shell},
        ModeCase{{"kavro-tamsel", "--kavro-signout=1"}, LaunchMode::Shell},
        ModeCase{{"kavro-tamsel", "--kavro-signin-state "}, LaunchMode::Shell},
        ModeCase{{"kavro-tamsel", "--kavro-signin"}, LaunchMode::Shell}));

struct AddressCase {
  std::vector<std::string> args;
  bool accepted;  // argument 1 is taken as written; otherwise the panel address
};

void PrintTo(const AddressCase& c, std::ostream* os) { PrintTo(c.args, os); }

class StartAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(StartAddressTest, TakesOnlyHttpsOnThePanelHost) {
  const auto& c = GetParam();
  const std::string expected = c.accepted ? c.args.at(1) : panel_address();
  EXPECT_EQ(choose_start_address(c.args), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, StartAddressTest,
    ::testing::Values(
        AddressCase{{"p"}, false},
        AddressCase{{"p", "https://panel.kavro.ir/app/tamsel?x=1"}, true},
        AddressCase{{"p", "https://panel.kavro.ir"}, true},
        AddressCase{{"p", "https://panel.kavro.ir:8443/other#frag"}, true},
        AddressCase{{"p", "https://panel.kavro.ir:443/"}, true},
        AddressCase{{"p", "https://user:pw@panel.kavro.ir/x"}, true},
        AddressCase{{"p", "HTTPS://PANEL.KAVRO.IR/App"}, true},
        AddressCase{{"p", "https://panel.kavro.ir./x"}, false},  // a different host text
        AddressCase{{"p", "http://panel.kavro.ir/app/tamsel"}, false},
        AddressCase{{"p", "wss://panel.kavro.ir/"}, false},
        AddressCase{{"p", "https://evil.example/"}, false},
        AddressCase{{"p", "https://sub.panel.kavro.ir/"}, false},
        AddressCase{{"p", "https://panel.kavro.ir.evil.example/"}, false},
        AddressCase{{"p", "https://panel.kavro.irx/"}, false},
        AddressCase{{"p", "https://kavro.ir/"}, false},
        // A backslash ends the host of a special URL, as in browsers: the path is "/@evil.example/".
        AddressCase{{"p", "https://panel.kavro.ir\\@evil.example/"}, true},
        AddressCase{{"p", "https://evil.example\\@panel.kavro.ir/"}, false},
        AddressCase{{"p", "https://panel.kavro.ir@evil.example/"}, false},
        AddressCase{{"p", "https://panel.kavro.ir:443@evil.example/"}, false},
        AddressCase{{"p", "https://evil.example#@panel.kavro.ir"}, false},
        AddressCase{{"p", "https://evil.example/?@panel.kavro.ir"}, false},
        AddressCase{{"p", "https://panel%2ekavro.ir/"}, true},  // decodes to the same host
        AddressCase{{"p", "//panel.kavro.ir/app"}, false},
        AddressCase{{"p", "panel.kavro.ir"}, false},
        AddressCase{{"p", ""}, false},
        AddressCase{{"p", "--kavro-signout=1"}, false},
        AddressCase{{"p", "--KAVRO-SIGNIN-STATE"}, false},
        AddressCase{{"p", "https://panel.kavro.ir:99999/"}, false},  // no parse
        AddressCase{{"p", "https://\xff.kavro.ir/"}, false},         // not UTF-8
        AddressCase{{"p", "x", "https://panel.kavro.ir/app/tamsel"}, false}));

class EnvDefaultsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    ::unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
  }
};

TEST_F(EnvDefaultsTest, AbsentBecomesOneAndPresentIsKept) {
  ::unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "", 1);
  apply_env_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "");

  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "0", 1);
  ::unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
  apply_env_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "1");
}

TEST(WindowTitle, PersianForAnyPersianSublanguage) {
  const std::string persian = "\xd9\x81\xd9\x87\xd8\xb1\xd8\xb3\xd8\xaa \xd8\xaa\xd9\x85\xd8\xb3\xd9\x84";
  for (std::uint16_t id : std::initializer_list<std::uint16_t>{0x0429, 0x0029, 0x0829, 0xfc29}) {
    EXPECT_EQ(title_for_language(id), persian) << std::hex << id;
  }
  for (std::uint16_t id :
       std::initializer_list<std::uint16_t>{0x0409, 0x0401, 0x0000, 0x0428, 0x042a, 0x0419}) {
    EXPECT_EQ(title_for_language(id), "Tamsel Roster") << std::hex << id;
  }
}

struct LocaleCase {
  const char* language;
  const char* lc_all;
  const char* lc_messages;
  const char* lang;
  bool persian;
};

class LinuxLanguageTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void TearDown() override {
    for (auto* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
  }
};

TEST_P(LinuxLanguageTest, FirstSetLocaleVariableDecides) {
  const auto& c = GetParam();
  auto put = [](const char* name, const char* value) {
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  put("LANGUAGE", c.language);
  put("LC_ALL", c.lc_all);
  put("LC_MESSAGES", c.lc_messages);
  put("LANG", c.lang);
  EXPECT_EQ(window_title() != "Tamsel Roster", c.persian);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, LinuxLanguageTest,
    ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, "fa_IR.UTF-8", true},
                      LocaleCase{nullptr, nullptr, nullptr, "en_US.UTF-8", false},
                      LocaleCase{"fa:en", nullptr, nullptr, "en_US.UTF-8", true},
                      LocaleCase{"en", "fa_IR.UTF-8", nullptr, nullptr, false},
                      LocaleCase{"", "fa_IR.UTF-8", nullptr, "en_US", true},  // empty is unset
                      LocaleCase{nullptr, nullptr, "fa", "en_US", true},
                      LocaleCase{nullptr, nullptr, nullptr, "fa", true},
                      LocaleCase{nullptr, nullptr, nullptr, "far_XX", false},
                      LocaleCase{nullptr, nullptr, nullptr, "C", false},
                      LocaleCase{nullptr, nullptr, nullptr, nullptr, false}));

TEST(LanguageId, FromLocaleNames) {
  EXPECT_EQ(platform::language_id_from_locale("fa_IR.UTF-8@x"), 0x0429);
  EXPECT_EQ(platform::language_id_from_locale("en"), 0x0409);
  EXPECT_EQ(platform::language_id_from_locale("ar_EG"), 0x0401);
  EXPECT_EQ(platform::language_id_from_locale("fa-IR"), 0x0429);
  EXPECT_EQ(platform::language_id_from_locale("POSIX"), 0);
  EXPECT_EQ(platform::language_id_from_locale(""), 0);
}

}  // namespace
}  // namespace kavro::shell
