#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app_window_address.hpp"
#include "kavro/url/url.hpp"
#include "own_page.hpp"
#include "start_page.hpp"

namespace kavro::shell {
namespace {

std::optional<url::Url> at(const char* address) {
  auto parsed = url::parse(address);
  EXPECT_TRUE(parsed.has_value()) << address;
  return parsed ? std::optional<url::Url>(*parsed) : std::nullopt;
}

TEST(OwnPage, IsTheMainWindowOnHttpsAtThePanelHost) {
  struct Case {
    const char* label;
    const char* address;
    bool own;
  };
  const Case cases[] = {
      {"main", "https://panel.kavro.ir/app/tamsel?standalone=1", true},
      {"main", "https://panel.kavro.ir:8443/other#x", true},
      {"main", "https://user:pw@PANEL.kavro.IR/", true},
      {"main", "http://panel.kavro.ir/app/tamsel", false},
      {"main", "wss://panel.kavro.ir/", false},
      {"main", "https://app.kavro.ir/", false},
      {"main", "https://x.panel.kavro.ir/", false},
      {"main", "https://panel.kavro.ir.evil.example/", false},
      {"main", "https://evil.example/?https://panel.kavro.ir/", false},
      {"kavro-game", "https://panel.kavro.ir/app/tamsel", false},
      {"Main", "https://panel.kavro.ir/app/tamsel", false},
      {"main ", "https://panel.kavro.ir/app/tamsel", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_own_page_at(c.label, at(c.address)), c.own) << c.label << " " << c.address;
  }
  EXPECT_FALSE(is_own_page_at("main", std::nullopt));
}

TEST(AppWindowArgument, NormalisesPanelAddressesAndRefusesOthers) {
  struct Case {
    const char* address;
    const char* result;  // the normalised argument, or the error text
    bool ok;
  };
  const Case cases[] = {
      {"https://panel.kavro.ir:8443/a/../b?q=1", "https://panel.kavro.ir:8443/b?q=1", true},
      {"HTTPS://PANEL.KAVRO.IR", "https://panel.kavro.ir/", true},
      {"https://panel.kavro.ir:443/x", "https://panel.kavro.ir/x", true},
      {"http://panel.kavro.ir/", "foreign host refused", false},
      {"https://evil.example/", "foreign host refused", false},
      {"https://panel.kavro.ir\\@evil.example/", "https://panel.kavro.ir/@evil.example/", true},
      {"https://evil.example\\@panel.kavro.ir/", "foreign host refused", false},
      {"https://panel.kavro.ir.evil.example/", "foreign host refused", false},
      {"/app/tamsel", "bad address", false},
      {"", "bad address", false},
      {"https://", "bad address", false},
  };
  for (const auto& c : cases) {
    auto arg = app_window_argument(c.address);
    ASSERT_EQ(arg.has_value(), c.ok) << c.address;
    EXPECT_EQ(c.ok ? *arg : arg.error(), c.result) << c.address;
  }
}

TEST(StartPage, OnlyAddressesBeginningWithHttpBytesAreExternal) {
  EXPECT_TRUE(external_start_page("https://panel.kavro.ir/app/tamsel").has_value());
  EXPECT_FALSE(external_start_page("HTTPS://panel.kavro.ir/").has_value());
  EXPECT_FALSE(external_start_page("").has_value());
  EXPECT_FALSE(external_start_page("htt").has_value());
  EXPECT_EQ(external_start_page("https://panel.kavro.ir")->href(), "https://panel.kavro.ir/");
}

TEST(StartPageDeathTest, AnUnparsableHttpAddressStopsTheProcess) {
  EXPECT_EXIT(external_start_page("http://[::1"), ::testing::ExitedWithCode(EXIT_FAILURE),
              "invalid start address");
}

}  // namespace
}  // namespace kavro::shell
