// Hostile pages against the running program: a document that replaces itself without a
// navigation, a call made while a redirect to the panel is pending, and a flood of calls
// with a made-up key.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const char* kRoute = R"(location.replace(new URLSearchParams(location.search).get('to'));)";

json err(const std::string& text) { return json{{"err", text}}; }

// A refused page replaces itself by a javascript: address; the replacement gets a page
// object of its own, calls at once and then leaves for the panel. Its waiting calls must
// not run under the panel's origin.
TEST(HostilePages, AJavascriptReplacementBorrowsNothingFromThePanelItLeavesFor) {
  ShellRun run;
  run.page("/route", test_page(kRoute));
  run.page("/refused", test_page(R"(
    const replacement = '<script>' +
        'window.__SHELL__.invoke("kavro_open_app_window", {url: "https://panel.kavro.ir/second"});' +
        'fetch("/report", {method: "POST", body: JSON.stringify({replaced: typeof window.__SHELL__})})' +
        '.then(() => { location.href = "https://panel.kavro.ir/landing"; });' +
        '</scr' + 'ipt>';
    location.href = 'javascript:' + encodeURIComponent(JSON.stringify(replacement));
  )"));
  run.page("/landing", test_page(R"(
    await report({landing: location.href, ready: await outcome(window.__SHELL__.invoke('kavro_app_ready', {}))});
  )"));
  run.page("/second", test_page("await report({second: location.href});"));
  run.start({"https://panel.kavro.ir/route?to=https://kavro.ir/refused"});

  auto replaced = run.next_report();
  ASSERT_TRUE(replaced) << "the replacement document never reported";
  // Without its own page object the case would prove nothing.
  EXPECT_EQ((*replaced)["replaced"], "object");
  auto landing = run.next_report();
  ASSERT_TRUE(landing);
  EXPECT_EQ((*landing)["landing"], "https://panel.kavro.ir/landing");
  EXPECT_EQ((*landing)["ready"], json({{"ok", nullptr}}));
  EXPECT_FALSE(run.next_report(3s)) << "a second instance started";
}

// While a navigation from an admitted host that is not the own page redirects to a slow
// panel page, the live address already shows the panel; the old document is still not
// the application's own page.
TEST(HostilePages, APendingRedirectToThePanelDoesNotMakeTheOldPageTheOwnPage) {
  ShellRun run;
  run.page("/route", test_page(kRoute));
  run.page("/start", test_page(R"(
    const sleep = ms => new Promise(r => setTimeout(r, ms));
    location.href = 'https://x.kavro.ir/hop';
    await sleep(300);
    const ready = [];
    for (let i = 0; i < 8; i++) {
      ready.push(await outcome(window.__SHELL__.invoke('kavro_app_ready', {})));
      await sleep(100);
    }
    // A document whose navigation is pending gets no new fetches through; a beacon goes.
    navigator.sendBeacon('/report', JSON.stringify({ready, href: location.href}));
  )"));
  run.redirect("/hop", "https://panel.kavro.ir/slow");
  run.slow_page("/slow", test_page("await report({slow: location.href});"), 8s);
  run.start({"https://panel.kavro.ir/route?to=https://x.kavro.ir/start"});

  auto seen = run.next_report();
  ASSERT_TRUE(seen) << "the old document never reported";
  ASSERT_TRUE(seen->contains("ready")) << seen->dump();
  EXPECT_EQ((*seen)["href"], "https://x.kavro.ir/start");
  ASSERT_EQ((*seen)["ready"].size(), 8u);
  for (const auto& answer : (*seen)["ready"]) {
    EXPECT_EQ(answer, err("ready: not the application's own page"));
  }
  auto slow = run.next_report();
  ASSERT_TRUE(slow);
  EXPECT_EQ((*slow)["slow"], "https://panel.kavro.ir/slow");
}

// A cross-origin frame posts calls with a made-up key, in two floods. The program keeps no
// more of them than a small bound: the second flood finds the memory that the first one
// used and grows the process no further.
TEST(HostilePages, AFloodOfWrongKeyCallsLeavesMemoryFlat) {
  constexpr int kCalls = 150000;
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const frame = document.createElement('iframe');
    frame.src = 'https://x.kavro.ir/flood';
    document.body.appendChild(frame);
    window.addEventListener('message', e => { if (e.data === 'flooded') location.href = '/after'; });
  )"));
  run.page("/flood", test_page(R"(
    const sleep = ms => new Promise(r => setTimeout(r, ms));
    const channel = window.webkit.messageHandlers.kavroShell;
    let settled = 0;
    async function flood() {
      for (let sent = 0; sent < )" + std::to_string(kCalls) + R"(; sent += 1000) {
        let last;
        for (let i = 0; i < 1000; i++) {
          last = channel.postMessage({cmd: 'kavro_app_ready', args: {}, key: 'made-up-' + i,
                                      origin: location.origin});
          last.then(() => { settled++; });
        }
        // Waits for the batch to be taken, or a short while when nothing answers.
        await Promise.race([last, sleep(50)]);
      }
      await sleep(1000);
    }
    await report({phase: 'idle'});
    await sleep(1000);
    await flood();
    await report({phase: 'first'});
    await sleep(1000);
    await flood();
    await report({phase: 'second', settled});
    parent.postMessage('flooded', '*');
  )"));
  run.page("/after", test_page("await report({phase: 'after'});"));
  run.start();

  std::vector<long> resident;
  for (const char* phase : {"idle", "first", "second", "after"}) {
    auto seen = run.next_report(120s);
    ASSERT_TRUE(seen) << "no report of the phase " << phase;
    ASSERT_EQ((*seen)["phase"], phase);
    if (seen->contains("settled")) {
      // Beyond the bound the calls are let go, which settles them with no value.
      EXPECT_GT((*seen)["settled"].get<int>(), kCalls);
    }
    std::this_thread::sleep_for(300ms);
    resident.push_back(run.resident_kib());
  }
  const std::string figures = "resident KiB when idle, after each flood and after the document went: " +
                              std::to_string(resident[0]) + ", " + std::to_string(resident[1]) + ", " +
                              std::to_string(resident[2]) + ", " + std::to_string(resident[3]);
  // Kept for the window's whole life, each flood grew the process by about 35 MiB.
  // Between floods the engine's own buffers and heaps still move by a few MiB, more on a
  // loaded machine.
  constexpr long kSlackKib = 16 * 1024;
  EXPECT_LT(resident[2] - resident[1], kSlackKib) << figures;
  EXPECT_LT(resident[3] - resident[0], 2 * kSlackKib) << figures;
  std::printf("%s\n", figures.c_str());
}

}  // namespace
}  // namespace kavro::e2e
