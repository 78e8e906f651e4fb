// The window commands from real pages: the calling window changed, further windows opened
// with their globals, labels, sizes and titles, and the rights their labels give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell_run.hpp"
#include "window_manager.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;

// ok(nullptr) stands for {"ok":null}, a call that succeeded without a value; an object that lacks
// the key is not equal to it.
json ok(json value) { return json{{"ok", std::move(value)}}; }
json err(const std::string& text) { return json{{"err", text}}; }

// settled() asks up to 150 times, 20 ms apart, so for about 3 s, and returns the last answer even
// if it never matched, which lets the test show the wrong value. It compares JSON text, so an
// expected object must list its keys in the reply's order, or the full time is spent. globals()
// leaves out the boot language because the main window has it and a further window does not.
const char* kHelpers = R"(
  const S = window.__SHELL__;
  const call = (cmd, args) => outcome(S.invoke(cmd, args));
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  // Window changes land a little after the reply; wait until `probe` gives what is expected.
  async function settled(probe, expected) {
    let seen;
    for (let i = 0; i < 150; ++i) {
      seen = await probe();
      if (JSON.stringify(seen) === JSON.stringify(expected)) break;
      await sleep(20);
    }
    return seen;
  }
  const size = label => call('window.inner_size', label ? {label} : {});
  const flag = (name, label) => call('window.' + name, label ? {label} : {});
  // The shell's and the bridge script's globals, except the boot language.
  const globals = () => Object.keys(window).filter(k => /^__(K|kv)/.test(k) && k !== '__KV_BOOT_LANG').sort();
)";

std::string page(const std::string& body) { return test_page(std::string(kHelpers) + body); }

// The reports of two pages that come in either order: the one holding `key` goes second.
std::pair<json, json> two_reports(ShellRun& run, const char* key) {
  // Two windows load side by side, so either may report first. The key has to be in exactly one of
  // the reports, as a second report with it would overwrite the first. If a report stays away, its
  // object remains empty.
  json without = json::object(), with = json::object();
  for (int i = 0; i < 2; ++i) {
    auto seen = run.next_report();
    if (!seen) {
      ADD_FAILURE() << "a page never reported";
      break;
    }
    (seen->contains(key) ? with : without) = *seen;
  }
  return {without, with};
}

TEST(WindowCtl, ChangesTheCallingWindowByTheOpTable) {
  // Declared before run, so it outlives the shell. It must be ready before the start, since
  // maximizing and fullscreen are requests that a window manager carries out.
  WindowManager manager;
  ASSERT_TRUE(manager.ready());
  ShellRun run;
  // The steps build on one another. The window starts maximized, and a size op takes it out of
  // that state and later out of fullscreen too. A width alone gives the height 800, and 700.5
  // comes out as 700. Both flags are read after settled() has waited for the new size, as straight
  // after the reply they could still show the old state.
  run.page("/app/tamsel", page(R"(
    const r = {};
    r.size = await call('kavro_window_ctl', {op: 'size', width: 1100});
    r.sized = await settled(() => size(), {ok: {width: 1100, height: 800}});
    r.unmaximized = await flag('is_maximized');
    r.fullscreen = await call('kavro_window_ctl', {op: 'fullscreen'});
    r.isFullscreen = await settled(() => flag('is_fullscreen'), {ok: true});
    r.back = await call('kavro_window_ctl', {op: 'size', width: 1000, height: 700.5});
    r.backSize = await settled(() => size(), {ok: {width: 1000, height: 700}});
    r.leftFullscreen = await flag('is_fullscreen');
    for (const op of ['Size', 'restore', '', 'size ']) r['unknown:' + op] = await call('kavro_window_ctl', {op});
    r.afterUnknown = await size();
    r.noOp = await call('kavro_window_ctl', {});
    r.badWidth = await call('kavro_window_ctl', {op: 'size', width: 'wide'});
    r.frameless = await call('kavro_window_ctl', {op: 'frameless'});
    r.framed = await call('kavro_window_ctl', {op: 'framed'});
    r.front = await call('kavro_window_ctl', {op: 'front'});
    r.maximize = await call('kavro_window_ctl', {op: 'maximize'});
    r.isMaximized = await settled(() => flag('is_maximized'), {ok: true});
    await report(r);
  )"));
  run.start({}, {{"LANGUAGE", "en"}});
  auto seen = run.next_report(std::chrono::seconds(40));
  ASSERT_TRUE(seen);
  json& r = *seen;
  EXPECT_EQ(r["size"], ok(nullptr));
  EXPECT_EQ(r["sized"], ok(json{{"width", 1100}, {"height", 800}}));
  EXPECT_EQ(r["unmaximized"], ok(false));
  EXPECT_EQ(r["fullscreen"], ok(nullptr));
  EXPECT_EQ(r["isFullscreen"], ok(true));
  EXPECT_EQ(r["back"], ok(nullptr));
  EXPECT_EQ(r["backSize"], ok(json{{"width", 1000}, {"height", 700}}));
  EXPECT_EQ(r["leftFullscreen"], ok(false));
  // Names are matched exactly: another case, a trailing space or an empty name is unknown and does
  // not fall back to some default op.
  for (const char* op : {"Size", "restore", "", "size "}) {
    EXPECT_EQ(r[std::string("unknown:") + op], err("kavro_window_ctl: unknown op")) << op;
  }
  EXPECT_EQ(r["afterUnknown"], r["backSize"]);
  EXPECT_EQ(r["noOp"], err("invalid args `op` for command `kavro_window_ctl`: missing required key"));
  ASSERT_TRUE(r["badWidth"].contains("err"));
  EXPECT_NE(r["badWidth"]["err"].get<std::string>().find("`width`"), std::string::npos);
  for (const char* op : {"frameless", "framed", "front", "maximize"}) EXPECT_EQ(r[op], ok(nullptr)) << op;
  EXPECT_EQ(r["isMaximized"], ok(true));
}

// The main window cannot become smaller than its minimum, so a further window (whose page
// the capability admits) shows the lower bounds.
TEST(WindowCtl, SizesAreRaisedToTheirMinimum) {
  WindowManager manager;
  ASSERT_TRUE(manager.ready());
  ShellRun run;
  // The two calls test one lower bound apiece while the other value passes: 100 is raised to 320
  // beside a height of 300.5 that becomes 300, then -1 is raised to 240 beside a width of 700.
  run.page("/ctl", page(R"(
    const r = {};
    r.small = await call('kavro_window_ctl', {op: 'size', width: 100, height: 300.5});
    r.smallSize = await settled(() => size(), {ok: {width: 320, height: 300}});
    r.low = await call('kavro_window_ctl', {op: 'size', width: 700, height: -1});
    r.lowSize = await settled(() => size(), {ok: {width: 700, height: 240}});
    await report(r);
  )"));
  // Opens the window and reports nothing, so the report that the test waits for comes from /ctl.
  run.page("/app/tamsel", page(R"(
    await call('kavro_open_window', {url: 'https://panel.kavro.ir/ctl', label: 'kavro-battle-ctl'});
  )"));
  run.start();
  auto seen = run.next_report(std::chrono::seconds(30));
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["small"], ok(nullptr));
  EXPECT_EQ((*seen)["smallSize"], ok(json{{"width", 320}, {"height", 300}}));
  EXPECT_EQ((*seen)["lowSize"], ok(json{{"width", 700}, {"height", 240}}));
}

TEST(WindowCtl, ClosingTheLastWindowEndsTheProgramWithZero) {
  ShellRun run;
  // Reports before closing, since the page goes with its window and could not report afterwards.
  run.page("/app/tamsel", page(R"(
    await report({closing: true});
    await call('kavro_window_ctl', {op: 'close'});
  )"));
  run.start();
  ASSERT_TRUE(run.next_report());
  EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 0);
}

// A further window reports what its page sees.
const char* kNewWindowProbe = R"(
  await report({
    href: location.href,
    panel: window.__KV_PANEL_URL,
    bootLang: '__KV_BOOT_LANG' in window,
    globals: globals(),
    ready: await call('kavro_app_ready'),
    title: await call('window.title'),
    size: await settled(() => size(), {ok: {width: 1280, height: 800}}),
  });
)";

TEST(OpenWindow, OpensAPanelWindowWithThePanelAddressAndTheBridge) {
  ShellRun run;
  run.page("/second", page(kNewWindowProbe));
  // After its first report the main page asks for /opened up to 500 times at 20 ms intervals,
  // until the test publishes it. By then the new window's probe has been received and cannot be
  // confused with the second report. The label ' m.a/i:n ' loses its spaces and punctuation and
  // becomes 'main', so that call too meets a window that already exists.
  run.page("/app/tamsel", page(R"(
    const r = {globals: globals()};
    r.open = await call('kavro_open_window', {url: 'https://PANEL.kavro.ir/second?x=1#f', label: 'kavro-battle-1'});
    await report(r);
    for (let i = 0; i < 500 && !(await fetch('/opened')).ok; ++i) await sleep(20);
    r.again = await call('kavro_open_window', {url: 'https://panel.kavro.ir/third', label: 'kavro-battle-1', title: 'x'});
    r.main = await call('kavro_open_window', {url: 'https://panel.kavro.ir/fourth', label: ' m.a/i:n '});
    r.stillHere = location.pathname;
    r.otherTitle = await call('window.title', {label: 'kavro-battle-1'});
    await report(r);
  )"));
  run.start({}, {{"LANGUAGE", "en"}});
  auto opened = run.next_report();
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)["open"], ok(nullptr));
  auto probe = run.next_report();
  ASSERT_TRUE(probe) << "the new window's page never reported";
  json& p = *probe;
  // The host comes back in lower case, while query and fragment are kept. The panel global stays
  // the fixed panel address, not this window's own.
  EXPECT_EQ(p["href"], "https://panel.kavro.ir/second?x=1#f");
  EXPECT_EQ(p["panel"], "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2");
  EXPECT_EQ(p["bootLang"], false);
  EXPECT_EQ(p["globals"], (*opened)["globals"]) << "the new window lacks what the bridge script sets";
  // Checked by name as well, because two lists that both lack a global would still be equal.
  for (const char* global : {"__KAVRO_DESKTOP_BRIDGE_INSTALLED__", "__KV_PANEL_URL", "__kvScopeTarget"}) {
    EXPECT_NE(std::find(p["globals"].begin(), p["globals"].end(), global), p["globals"].end()) << global;
  }
  // The label lets the call through, so this refusal comes from the command itself, not from the
  // ACL as in the test of the default label.
  EXPECT_EQ(p["ready"], err("ready: not the application's own page"));
  EXPECT_EQ(p["title"], ok("\u06a9\u0627\u0648\u0631\u0648"));
  EXPECT_EQ(p["size"], ok(json{{"width", 1280}, {"height", 800}}));

  run.page("/opened", "yes");
  auto later = run.next_report();
  ASSERT_TRUE(later);
  EXPECT_EQ((*later)["again"], ok(nullptr));
  EXPECT_EQ((*later)["main"], ok(nullptr));
  EXPECT_EQ((*later)["stillHere"], "/app/tamsel");
  EXPECT_EQ((*later)["otherTitle"], ok("\u06a9\u0627\u0648\u0631\u0648")) << "an existing window is left as it is";
  // An ok reply for a label in use does not mean that the address was loaded; neither path may
  // have been requested.
  for (const auto& path : run.requests()) {
    EXPECT_NE(path, "/third");
    EXPECT_NE(path, "/fourth");
  }
}

TEST(OpenWindow, OnlyHttpsAddressesOfThePanelHostAreOpened) {
  ShellRun run;
  // Listens before the start because the main page opens a window on this port. The address rule
  // goes by scheme and host and leaves the port free.
  run.listen_https(8443);
  // The page on another port is refused every command, so the main window looks at it.
  run.page("/small", page(R"(await report({href: location.href});)"));
  // The refused addresses share one label, so a single title query afterwards shows that none of
  // them made a window.
  run.page("/app/tamsel", page(R"(
    const r = {};
    for (const url of ['http://panel.kavro.ir/small', 'https://app.kavro.ir/small', 'https://kavro.ir/small',
                       'plain words', '/small', '', 'javascript:alert(1)', 'https://panel.kavro.ir.evil.example/'])
      r[url] = await call('kavro_open_window', {url, label: 'private-refused'});
    r.exists = await call('window.title', {label: 'private-refused'});
    r.port = await call('kavro_open_window', {url: 'https://panel.kavro.ir:8443/small', label: 'private-x',
                                              title: '', width: 100, height: 100});
    r.noUrl = await call('kavro_open_window', {label: 'private-y'});
    r.title = await call('window.title', {label: 'private-x'});
    r.size = await settled(() => size('private-x'), {ok: {width: 480, height: 360}});
    await report(r);
  )"));
  run.start();
  const auto [r, small] = two_reports(run, "href");
  // These fail on scheme or host, http on the panel's own host included. The addresses in the next
  // loop are not absolute ones at all and get a different message.
  for (const char* url : {"http://panel.kavro.ir/small", "https://app.kavro.ir/small", "https://kavro.ir/small",
                          "javascript:alert(1)", "https://panel.kavro.ir.evil.example/"}) {
    EXPECT_EQ(r[url], err("kavro_open_window: foreign host refused")) << url;
  }
  for (const char* url : {"plain words", "/small", ""}) {
    EXPECT_EQ(r[url], err("kavro_open_window: bad address")) << url;
  }
  EXPECT_EQ(r["exists"], err("window not found: private-refused"));
  EXPECT_EQ(r["port"], ok(nullptr));
  EXPECT_EQ(r["noUrl"], err("invalid args `url` for command `kavro_open_window`: missing required key"));
  EXPECT_EQ(small["href"], "https://panel.kavro.ir:8443/small");
  // An empty title is kept, not replaced by the default. The requested 100 by 100 is raised to 480
  // by 360, a higher floor than the size op has.
  EXPECT_EQ(r["title"], ok(""));
  EXPECT_EQ(r["size"], ok(json{{"width", 480}, {"height", 360}}));
}

// Pages of a window whose label no window pattern admits can call nothing at all.
TEST(OpenWindow, AWindowWithTheDefaultLabelIsRefusedEverything) {
  ShellRun run;
  // Sends op 'close' with every command: were kavro_window_ctl let through, it would close the
  // window instead of answering with a refusal. S.listen is tried as well, since it goes through
  // event.listen.
  run.page("/game", page(R"(
    const r = {href: location.href};
    for (const cmd of ['kavro_app_ready', 'tts_available', 'kavro_window_ctl', 'window.title', 'event.listen'])
      r[cmd] = await call(cmd, {op: 'close'});
    r.listen = await outcome(S.listen('kavro://update-progress', () => {}));
    await report(r);
  )"));
  // Asking for titles by label shows which labels the windows were given: kavro-game when none is
  // passed, and Game1 once the space, the '#' and the emoji are dropped.
  run.page("/app/tamsel", page(R"(
    const r = {};
    r.open = await call('kavro_open_window', {url: 'https://panel.kavro.ir/game'});
    r.cleaned = await call('kavro_open_window', {url: 'https://panel.kavro.ir/unused', label: 'Game #1 \u{1F600}'});
    r.defaultTitle = await call('window.title', {label: 'kavro-game'});
    r.cleanedTitle = await call('window.title', {label: 'Game1'});
    await report(r);
  )"));
  run.start();
  const auto [main, game] = two_reports(run, "href");
  EXPECT_EQ(main["open"], ok(nullptr));
  EXPECT_EQ(main["cleaned"], ok(nullptr));
  EXPECT_EQ(main["defaultTitle"], ok("\u06a9\u0627\u0648\u0631\u0648"));
  EXPECT_EQ(main["cleanedTitle"], ok("\u06a9\u0627\u0648\u0631\u0648"));
  for (const char* cmd : {"kavro_app_ready", "tts_available", "kavro_window_ctl", "window.title", "event.listen"}) {
    EXPECT_EQ(game[cmd], err(std::string("Command ") + cmd + " not allowed by ACL")) << cmd;
  }
  EXPECT_EQ(game["listen"], err("Command event.listen not allowed by ACL"));
}

}  // namespace
}  // namespace kavro::e2e
