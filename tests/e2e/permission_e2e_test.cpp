// What pages of each origin may call, seen from real pages of the running program.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;

// Sends the main window from the accepted start address on to `target`.
const char* kRoute = R"(location.replace(new URLSearchParams(location.search).get('to'));)";

// Calls each command in turn and collects the answers under the command's name. The three
// kavro_open_app_window calls would overwrite each other under one key, so their address is
// appended: the call without an address ends up under "kavro_open_app_window:", with nothing after
// the colon.
const char* kProbe = R"(
  const S = window.__SHELL__;
  const r = {};
  for (const [name, args] of [
      ['kavro_app_ready', {}], ['kavro_gate_show', {}], ['vorn_private_window', {}],
      ['kavro_app_redy', {}], ['tray.new', {}], ['window.set_size', {}],
      ['window.is_maximized', {}], ['app.name', {}], ['app.version', {}],
      ['app.identifier', {}], ['kavro_open_app_window', {url: 'http://panel.kavro.ir/'}],
      ['kavro_open_app_window', {url: 'no address'}], ['kavro_open_app_window', {}]]) {
    const key = name + (name === 'kavro_open_app_window' ? ':' + (args.url ?? '') : '');
    r[key] = await outcome(S.invoke(name, args));
  }
  await report({href: location.href, r});
)";

// Runs the probe on target in a fresh program and returns its answers by key. Ports 80 and 8443
// are opened for the targets that use plain HTTP or another port. The target goes into the query
// unescaped, so one containing & or # would arrive cut short.
json probe_from(const std::string& target) {
  ShellRun run;
  run.listen_http(80);
  run.listen_https(8443);
  run.page("/route", test_page(kRoute));
  run.page("/probe", test_page(kProbe));
  run.start({"https://panel.kavro.ir/route?to=" + target});
  auto seen = run.next_report();
  EXPECT_TRUE(seen) << target << ": the probe never reported";
  if (!seen) return json::object();
  // Shows that the answers come from the intended origin and not from a page the window was sent
  // to instead.
  EXPECT_EQ((*seen)["href"], target);
  return (*seen)["r"];
}

// The two shapes that the page's outcome() gives, for comparison with a report. A command that
// succeeds without a value is ok(nullptr), that is {"ok": null}.
json ok(json value) { return json{{"ok", std::move(value)}}; }
json err(const std::string& text) { return json{{"err", text}}; }

// The error texts tell the stages apart. "not allowed by ACL" means the permission check refused
// the call, while "not found" means the call passed that check but nothing handles it. The
// misspelt kavro_app_redy is stopped at the first stage, vorn_private_window at the second.
TEST(Permissions, TheOwnPageOnThePanelHostReachesEveryGrantedCommand) {
  const json r = probe_from("https://panel.kavro.ir/probe");
  EXPECT_EQ(r["kavro_app_ready"], ok(nullptr));
  EXPECT_EQ(r["kavro_gate_show"], ok(nullptr));
  EXPECT_EQ(r["vorn_private_window"], err("Command vorn_private_window not found"));
  EXPECT_EQ(r["kavro_app_redy"], err("Command kavro_app_redy not allowed by ACL"));
  EXPECT_EQ(r["tray.new"], err("plugin tray not found"));
  EXPECT_EQ(r["window.set_size"], err("Command window.set_size not allowed by ACL"));
  EXPECT_EQ(r["window.is_maximized"], ok(true));
  EXPECT_EQ(r["app.name"], ok("Kavro-tamsel"));
  EXPECT_EQ(r["app.version"], ok("1.0.0"));
  EXPECT_EQ(r["app.identifier"], ok("io.kavro.desktop.tamsel"));
  // The host is the panel's own, but plain http is enough for a refusal. The next address does not
  // parse at all and gets a different error.
  EXPECT_EQ(r["kavro_open_app_window:http://panel.kavro.ir/"], err("foreign host refused"));
  EXPECT_EQ(r["kavro_open_app_window:no address"], err("bad address"));
  // The argument reader refuses before the command runs, naming the key and the command.
  const std::string missing = r["kavro_open_app_window:"].value("err", "");
  // Only the two names are looked for, so the rest of the reader's wording may change.
  EXPECT_NE(missing.find("url"), std::string::npos) << missing;
  EXPECT_NE(missing.find("kavro_open_app_window"), std::string::npos) << missing;
}

// Two checks are at work here: the permission list lets these hosts call the commands, then the
// ready and gate commands themselves refuse a caller that is not the application's own page. Hence
// the error is theirs and not the ACL's.
TEST(Permissions, OtherHostsOfTheMakerAreGrantedButAreNotTheOwnPage) {
  for (const char* target : {"https://app.kavro.ir/probe", "https://x.kavro.ir/probe"}) {
    const json r = probe_from(target);
    EXPECT_EQ(r["app.name"], ok("Kavro-tamsel")) << target;
    EXPECT_EQ(r["kavro_app_ready"], err("ready: not the application's own page")) << target;
    EXPECT_EQ(r["kavro_gate_show"], err("gate: not the application's own page")) << target;
    EXPECT_EQ(r["vorn_private_window"], err("Command vorn_private_window not found")) << target;
  }
}

// A grant for subdomains does not cover the bare domain, and scheme and port count as well as the
// host. Even names that have no handler get the ACL error here, so a refused origin cannot learn
// which commands exist.
TEST(Permissions, TheBareDomainPlainHttpAndOtherPortsAreRefusedEverything) {
  for (const char* target : {"https://kavro.ir/probe", "http://panel.kavro.ir/probe",
                             "https://panel.kavro.ir:8443/probe"}) {
    const json r = probe_from(target);
    for (const auto& [name, result] : r.items()) {
      // Cuts the address off the key again: "kavro_open_app_window:no address" gives
      // "kavro_open_app_window". A key without a colon stays whole, because substr accepts npos as
      // its length.
      const std::string command = name.substr(0, name.find(':'));
      EXPECT_EQ(result, err("Command " + command + " not allowed by ACL")) << target << " " << name;
    }
    // Ten plain names and three kavro_open_app_window keys. Without this count an empty answer
    // would pass the loop above unchecked.
    EXPECT_EQ(r.size(), 13u) << target;
  }
}

// A call without the document's key gets no answer at all and runs nothing.
TEST(Permissions, ACallWithAWrongKeyStaysPendingAndRunsNothing) {
  ShellRun run;
  // The page posts to the raw channel, past window.__SHELL__, once with a wrong key and once with
  // none. A promise that never settles cannot be awaited, so each call races a timer of 1.5
  // seconds. The last call goes through the normal route and shows that the channel still answers
  // afterwards.
  run.page("/app/tamsel", test_page(R"(
    const channel = window.webkit.messageHandlers.kavroShell;
    const open = {cmd: 'kavro_open_app_window', args: {url: 'https://panel.kavro.ir/second'}};
    const race = p => Promise.race([p.then(() => 'settled', () => 'rejected'),
                                    new Promise(r => setTimeout(() => r('pending'), 1500))]);
    await report({
      wrong: await race(channel.postMessage({...open, key: 'not-the-key'})),
      none: await race(channel.postMessage(open)),
      still_works: await outcome(window.__SHELL__.invoke('kavro_app_ready', {})),
    });
  )"));
  // Reports only if one of the keyless calls did open a window; the test ends by waiting for that
  // report not to come.
  run.page("/second", test_page("await report({second: location.href});"));
  run.start();
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["wrong"], "pending");
  EXPECT_EQ((*seen)["none"], "pending");
  EXPECT_EQ((*seen)["still_works"], ok(nullptr));
  EXPECT_FALSE(run.next_report(std::chrono::seconds(3))) << "a second instance started";
}

// A frame of another origin gets no page object, and a call posted just before the
// document is replaced does not borrow the next document's rights.
TEST(Permissions, FramesAndReplacedDocumentsBorrowNoRights) {
  // The path is panel page, frame, /leave, /landing. The frame awaits its own report before it
  // moves the top window, so its report comes first and the landing's second.
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const frame = document.createElement('iframe');
    frame.src = 'https://x.kavro.ir/frame';
    document.body.appendChild(frame);
  )"));
  run.page("/frame", test_page(R"(
    let parent_shell;
    try { parent_shell = typeof parent.__SHELL__; } catch (e) { parent_shell = 'blocked'; }
    const channel = window.webkit?.messageHandlers?.kavroShell;
    const frame_channel = channel ? typeof channel.postMessage : 'missing';
    const posted = channel
        ? await Promise.race([channel.postMessage({cmd: 'kavro_app_ready', args: {}}).then(
                                 () => 'settled', () => 'rejected'),
                             new Promise(r => setTimeout(() => r('pending'), 1500))])
        : 'no-channel';
    await report({frame_shell: typeof window.__SHELL__, parent_shell, frame_channel, posted});
    // The refused document asks for a new instance and leaves for the panel at once.
    top.location.href = 'https://kavro.ir/leave';
  )"));
  // The call is not awaited, so the document is replaced while it may still be under way. This
  // page's origin is refused, but the landing page's is granted: if the call were judged by the
  // document present when it is handled, /second would open and report.
  run.page("/leave", test_page(R"(
    window.__SHELL__.invoke('kavro_open_app_window', {url: 'https://panel.kavro.ir/second'});
    location.href = 'https://panel.kavro.ir/landing';
  )"));
  run.page("/landing", test_page("await report({landing: location.href});"));
  run.page("/second", test_page("await report({second: location.href});"));
  run.start();

  auto frame = run.next_report();
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)["frame_shell"], "undefined");
  EXPECT_EQ((*frame)["parent_shell"], "blocked");
  // The frame reaches the channel, and its call is held unanswered: blocked, not missing.
  EXPECT_EQ((*frame)["frame_channel"], "function");
  // The frame's call carries no key, so it is left pending like the keyless calls of the previous
  // test.
  EXPECT_EQ((*frame)["posted"], "pending");
  auto landing = run.next_report();
  ASSERT_TRUE(landing);
  EXPECT_EQ((*landing)["landing"], "https://panel.kavro.ir/landing");
  EXPECT_FALSE(run.next_report(std::chrono::seconds(3))) << "a second instance started";
}

// The address is given in capitals and with a detour, and must arrive as the browser would write
// it: scheme and host in lower case, /a/../inst reduced to /inst, port and query kept. Both
// instances report to the same run, the first on the outcome of the call and the second on where
// it landed.
TEST(OpenAppWindow, StartsASecondInstanceOnTheNormalisedAddress) {
  ShellRun run;
  run.listen_https(8443);
  run.page("/app/tamsel", test_page(R"(
    await report({opened: await outcome(window.__SHELL__.invoke(
        'kavro_open_app_window', {url: 'HTTPS://PANEL.KAVRO.IR:8443/a/../inst?x=1'}))});
  )"));
  run.page("/inst", test_page(R"(
    await report({href: location.href, panel: window.__KV_PANEL_URL,
                  ready: await outcome(window.__SHELL__.invoke('kavro_app_ready', {}))});
  )"));
  run.start();
  auto opened = run.next_report();
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)["opened"], ok(nullptr));
  auto second = run.next_report();
  ASSERT_TRUE(second) << "the second instance never reported";
  EXPECT_EQ((*second)["href"], "https://panel.kavro.ir:8443/inst?x=1");
  EXPECT_EQ((*second)["panel"], "https://panel.kavro.ir:8443/inst?x=1");
  // Its own main window on another port of the panel host is still its own page, but
  // pages on port 8443 are outside the permitted origins.
  EXPECT_EQ((*second)["ready"], err("Command kavro_app_ready not allowed by ACL"));
}

}  // namespace
}  // namespace kavro::e2e
