// The offline page in the real program: when it appears, how it looks, and how its
// button and its timer bring the panel back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kavro/test_support/process_table.hpp"
#include "screen.hpp"
#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

const std::string kPanel = "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2";
const std::string kPanelTarget = "/app/tamsel?standalone=1&sv=1.0.0.2";
constexpr unsigned kBackground = 0x0b1220;
constexpr unsigned kButton = 0x2f8f5b;

// The offline page fills the window (1280 by 800 on a 1920 by 1080 screen without a
// window manager): much of the screen is its dark background, with the green button in it.
bool shows_offline_page(const ScreenColours& screen) {
  return screen.share_of_background > 0.4 && screen.button_pixels > 500;
}

// Polls the screen until it shows the offline page; the last screenshot is kept in the
// build folder.
std::optional<ScreenColours> wait_for_offline_page(const std::string& name) {
  const std::string png = std::string(KAVRO_E2E_OUTPUT) + "/" + name + ".png";
  const auto deadline = Clock::now() + seconds(20);
  std::optional<ScreenColours> seen;
  while (Clock::now() < deadline) {
    seen = screenshot(png, kBackground, kButton);
    if (seen && shows_offline_page(*seen)) return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return std::nullopt;
}

std::string panel_page() { return test_page("await report({href: location.href});"); }

TEST(OfflinePage, APanelThatRefusesShowsThePageAndItsTimerBringsThePanelBack) {
  ShellRun run(ShellRun::Panel::not_yet);
  run.page("/app/tamsel", panel_page());
  const auto started = Clock::now();
  run.start({}, {{"LANGUAGE", "en"}});
  const auto page = wait_for_offline_page("offline-page");
  ASSERT_TRUE(page) << "the offline page never appeared";
  const auto seen_at = Clock::now();
  run.listen_https(443);
  auto report = run.next_report(seconds(20));
  const auto back_at = Clock::now();
  ASSERT_TRUE(report) << "the timer never brought the panel back";
  EXPECT_EQ((*report)["href"], kPanel);
  // The timer runs 10 seconds from when the page was shown, which lies between the start
  // and the first screenshot that showed it.
  EXPECT_GE(back_at - started, seconds(10));
  EXPECT_LE(back_at - seen_at, seconds(13));
  EXPECT_EQ(run.requests().front(), kPanelTarget);
}

TEST(OfflinePage, ItsButtonRetriesAtOnce) {
  ShellRun run(ShellRun::Panel::not_yet);
  run.page("/app/tamsel", panel_page());
  const auto started = Clock::now();
  run.start();
  const auto page = wait_for_offline_page("offline-page-button");
  ASSERT_TRUE(page) << "the offline page never appeared";
  run.listen_https(443);
  click(page->button_x, page->button_y);
  auto report = run.next_report(seconds(20));
  ASSERT_TRUE(report);
  EXPECT_EQ((*report)["href"], kPanel);
  // Sooner than the timer could have fired.
  EXPECT_LT(Clock::now() - started, seconds(10));
  EXPECT_EQ(run.requests().front(), kPanelTarget);
}

// Each visit of the panel page goes on to the next address that cannot be loaded; the
// offline page's timer brings it back each time.
TEST(OfflinePage, AppearsForAnUnresolvableHostAndARefusedConnection) {
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const next = ['https://nowhere.invalid/', 'https://panel.kavro.ir:8444/'];
    const visit = Number(sessionStorage.getItem('visit') || 0);
    sessionStorage.setItem('visit', String(visit + 1));
    if (visit < next.length) location.href = next[visit];
    else await report({visit});
  )"));
  run.start();
  ASSERT_TRUE(wait_for_offline_page("offline-unresolvable")) << "not shown for an unresolvable host";
  std::this_thread::sleep_for(seconds(10));
  ASSERT_TRUE(wait_for_offline_page("offline-refused")) << "not shown for a refused connection";
  auto report = run.next_report(seconds(25));
  ASSERT_TRUE(report);
  EXPECT_EQ((*report)["visit"], 2);
}

TEST(OfflinePage, AppearsWhenThePageProcessIsKilledAndItsRetryBringsThePanelBack) {
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const visit = Number(sessionStorage.getItem('visit') || 0);
    sessionStorage.setItem('visit', String(visit + 1));
    await report({visit});
  )"));
  run.start();
  auto first = run.next_report();
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["visit"], 0);
  const auto processes = test_support::web_processes_of(run.pid());
  ASSERT_FALSE(processes.empty()) << "no page process found";
  for (pid_t pid : processes) ::kill(pid, SIGKILL);
  ASSERT_TRUE(wait_for_offline_page("offline-killed")) << "the window stayed blank";
  auto second = run.next_report(seconds(25));
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["visit"], 1);
}

}  // namespace
}  // namespace kavro::e2e
