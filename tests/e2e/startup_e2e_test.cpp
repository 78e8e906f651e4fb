#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;

const char* kPanel = "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2";

// What a page of the main window sees of the shell.
const char* kProbe = R"(
  const shell = window.__SHELL__;
  await report({
    href: location.href,
    panel: window.__KV_PANEL_URL,
    lang: window.__KV_BOOT_LANG,
    shell: typeof shell,
    title: (await outcome(shell.invoke('window.title'))).ok ?? null,
    maximized: (await outcome(shell.invoke('window.is_maximized'))).ok ?? null,
  });
)";

TEST(StartUp, OpensTheMainWindowMaximizedOnThePanelAddressWithTheGlobals) {
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  run.start({}, {{"LANGUAGE", "en_US"}});
  auto seen = run.next_report();
  ASSERT_TRUE(seen) << "the panel page never reported";
  EXPECT_EQ((*seen)["href"], kPanel);
  EXPECT_EQ((*seen)["panel"], kPanel);
  EXPECT_EQ((*seen)["lang"], "");
  EXPECT_EQ((*seen)["shell"], "object");
  EXPECT_EQ((*seen)["title"], "Tamsel Roster");
  EXPECT_EQ((*seen)["maximized"], true);
}

TEST(StartUp, APersianInterfaceGetsThePersianTitle) {
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  run.start({}, {{"LANGUAGE", "fa_IR"}});
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["title"], "\xd9\x81\xd9\x87\xd8\xb1\xd8\xb3\xd8\xaa \xd8\xaa\xd9\x85\xd8\xb3\xd9\x84");
}

// The page reads back exactly what was written on the command line, quotes and
// backslashes and non-ASCII text included, while the window loads the parsed address.
TEST(StartUp, AnAcceptedCommandLineAddressIsHandedOnAsWritten) {
  ShellRun run;
  run.page("/other", test_page(kProbe));
  const std::string written = "https://PANEL.kavro.ir:443/other?q=\"a\\b\"&n=\xd8\xaa\xd9\x85";
  run.start({written});
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["panel"], written);
  EXPECT_EQ((*seen)["href"], "https://panel.kavro.ir/other?q=%22a\\b%22&n=%D8%AA%D9%85");
}

TEST(StartUp, ARefusedCommandLineAddressFallsBackToThePanel) {
  for (const char* refused : {"https://app.kavro.ir/app/tamsel", "http://panel.kavro.ir/app/tamsel",
                              "https://panel.kavro.ir.x.kavro.ir/", "--KAVRO-SIGNOUT"}) {
    ShellRun run;
    run.page("/app/tamsel", test_page(kProbe));
    run.start({refused, "https://panel.kavro.ir/second"});
    auto seen = run.next_report();
    ASSERT_TRUE(seen) << refused;
    EXPECT_EQ((*seen)["href"], kPanel) << refused;
    EXPECT_EQ((*seen)["panel"], kPanel) << refused;
  }
}

// The address is ignored and no window opens; the state mode ends with 0 whatever the
// state.
TEST(SigninModes, TheStateModeOpensNoWindowEvenWithAnAddress) {
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  run.start({"https://panel.kavro.ir/app/tamsel", "--kavro-signin-state"});
  EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 0);
  EXPECT_TRUE(run.requests().empty());
}

}  // namespace
}  // namespace kavro::e2e

namespace kavro::e2e {
namespace {

// The user closes the main window the way a window manager's close button does.
TEST(StartUp, ClosingTheLastWindowEndsTheProgramWithZero) {
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  run.start({}, {{"LANGUAGE", "en"}});
  ASSERT_TRUE(run.next_report());
  ASSERT_EQ(std::system(KAVRO_CLOSE_WINDOW " 'Tamsel Roster'"), 0);
  EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 0);
}

// The installer's language, as the registry query prints it, reaches the page.
TEST(StartUp, TheInstallersLanguageBecomesTheBootLanguage) {
  const auto dir = std::filesystem::temp_directory_path() / "kavro-e2e-reg";
  std::filesystem::create_directories(dir);
  {
    std::ofstream reg(dir / "reg");
    reg << "#!/bin/sh\n"
           "[ \"$2\" = 'HKCU\\Software\\kavro\\Kavro-tamsel' ] || exit 1\n"
           "printf '\\r\\nHKEY_CURRENT_USER\\\\Software\\\\kavro\\\\Kavro-tamsel\\r\\n"
           "    Installer Language    REG_SZ    1065\\r\\n\\r\\n'\n";
  }
  std::filesystem::permissions(dir / "reg", std::filesystem::perms::owner_all);
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  run.start({}, {{"PATH", dir.string() + ":" + std::getenv("PATH")}});
  auto seen = run.next_report();
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["lang"], "fa");
}

}  // namespace
}  // namespace kavro::e2e
