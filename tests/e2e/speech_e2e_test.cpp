// The speech commands and the bridge script's speech messages, in the real program, with
// recording stand-ins for `which` and `spd-say` first on PATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_programs.hpp"
#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;
using Runs = std::vector<std::vector<std::string>>;

// A recorded run starts with the program's name, followed by its arguments. The -C below makes
// spd-say cancel speech.
const std::vector<std::string> kWhich{"which", "spd-say"};
const std::vector<std::string> kCancel{"spd-say", "-C"};

std::vector<std::string> spoken(const std::vector<std::string>& args) {
  std::vector<std::string> run{"spd-say"};
  run.insert(run.end(), args.begin(), args.end());
  return run;
}

// Sorting keeps duplicates, so the comparison still counts how often the same command line ran.
Runs sorted(Runs runs) {
  std::sort(runs.begin(), runs.end());
  return runs;
}

// Speaking runs are not waited for, so they may be recorded after later runs: the runs
// are compared without their order.
void expect_runs(const RecordingPrograms& programs, Runs expected) {
  EXPECT_EQ(sorted(programs.wait_for_runs(expected.size())), sorted(std::move(expected)));
}

struct SpeakCase {
  json args;
  json reply;                     // {"ok": …} or {"err": …}
  std::vector<std::string> runs;  // the speaking run's arguments; empty: no program runs
};

TEST(SpeechCommands, SpeakStopAndAvailableFromThePage) {
  // With the emoji and the b this text has 401 characters and is cut to 400. The emoji takes four
  // bytes in UTF-8 and two units in UTF-16 but counts as one, so it stays whole as the 400th and
  // the b is dropped.
  const std::string a399(399, 'a');
  const std::string grin = "\xf0\x9f\x98\x80";
  // The rate reaches spd-say as a percentage off normal speed: 1.015 comes out as 1, 0 and 0.1
  // both give -90, and 2.5 is held at 100. A language is shortened at its - or _, an empty one is
  // passed on as it is, and null counts as left out. The -- keeps texts such as -C from being read
  // as options.
  const SpeakCase cases[] = {
      {{{"text", a399 + grin + "b"}}, {{"ok", nullptr}}, {"-r", "0", "--", a399 + grin}},
      {{{"text", std::string(400, 'c')}}, {{"ok", nullptr}}, {"-r", "0", "--", std::string(400, 'c')}},
      {{{"text", " \t\n\xe3\x80\x80 "}}, {{"ok", nullptr}}, {}},
      {{{"text", ""}}, {{"ok", nullptr}}, {}},
      {{{"text", "  two words  "}, {"lang", "fa-IR"}}, {{"ok", nullptr}}, {"-r", "0", "-l", "fa", "--", "  two words  "}},
      {{{"text", "us"}, {"lang", "en_US"}}, {{"ok", nullptr}}, {"-r", "0", "-l", "en", "--", "us"}},
      {{{"text", "whole"}, {"lang", "fa"}}, {{"ok", nullptr}}, {"-r", "0", "-l", "fa", "--", "whole"}},
      {{{"text", "empty"}, {"lang", ""}}, {{"ok", nullptr}}, {"-r", "0", "-l", "", "--", "empty"}},
      {{{"text", "null"}, {"lang", nullptr}, {"rate", nullptr}}, {{"ok", nullptr}}, {"-r", "0", "--", "null"}},
      {{{"text", "r1"}, {"rate", 1.005}}, {{"ok", nullptr}}, {"-r", "0", "--", "r1"}},
      {{{"text", "r2"}, {"rate", 1.015}}, {{"ok", nullptr}}, {"-r", "1", "--", "r2"}},
      {{{"text", "r3"}, {"rate", 0}}, {{"ok", nullptr}}, {"-r", "-90", "--", "r3"}},
      {{{"text", "r4"}, {"rate", 0.1}}, {{"ok", nullptr}}, {"-r", "-90", "--", "r4"}},
      {{{"text", "r5"}, {"rate", 2.5}}, {{"ok", nullptr}}, {"-r", "100", "--", "r5"}},
      {{{"text", "-C"}}, {{"ok", nullptr}}, {"-r", "0", "--", "-C"}},
      {{{"text", "--help"}}, {{"ok", nullptr}}, {"-r", "0", "--", "--help"}},
  };
  json calls = json::array();
  for (const auto& c : cases) calls.push_back(c.args);
  RecordingPrograms programs({"which", "spd-say"});
  ShellRun run;
  // The calls are awaited one by one, so replies[i] belongs to cases[i] and the checks below can
  // pair them by index.
  run.page("/app/tamsel", test_page("const calls = " + calls.dump() + R"(;
    const S = window.__SHELL__;
    const replies = [];
    for (const args of calls) replies.push(await outcome(S.invoke('tts_speak', args)));
    const number = await outcome(S.invoke('tts_speak', {text: 5}));
    const stop = await outcome(S.invoke('tts_stop', {}));
    const available = [await outcome(S.invoke('tts_available', {})),
                       await outcome(S.invoke('tts_available', {}))];
    await report({replies, number, stop, available});
  )"));
  run.start({}, {{"PATH", programs.path()}});
  auto seen = run.next_report();
  ASSERT_TRUE(seen) << "the panel page never reported";
  Runs expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ((*seen)["replies"][i], cases[i].reply) << cases[i].args.dump();
    expected.push_back(kWhich);  // a fresh lookup for every speak
    // Blank text still costs a lookup but then ends with ok, so it adds one run instead of three.
    if (!cases[i].runs.empty()) {
      expected.push_back(kCancel);
      expected.push_back(spoken(cases[i].runs));
    }
  }
  // A text that is no string is refused before the command runs.
  EXPECT_NE((*seen)["number"].value("err", "").find("text"), std::string::npos) << (*seen)["number"];
  EXPECT_EQ((*seen)["stop"], json({{"ok", nullptr}}));
  expected.push_back(kWhich);
  expected.push_back(kCancel);
  EXPECT_EQ((*seen)["available"], json({{{"ok", true}}, {{"ok", true}}}));
  expected.push_back(kWhich);  // the second answer is remembered
  // That makes 47 runs: 14 spoken texts at three each, two blank ones at one each, two for the
  // stop and one for the pair of tts_available calls. The refused number adds none.
  expect_runs(programs, expected);
}

TEST(SpeechCommands, WithoutTheProgramSpeakFailsAndNothingRuns) {
  RecordingPrograms programs({"which", "spd-say"});
  programs.set_which_status(1);
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const S = window.__SHELL__;
    const r = {};
    r.available = [await outcome(S.invoke('tts_available', {})), await outcome(S.invoke('tts_available', {}))];
    r.blank = await outcome(S.invoke('tts_speak', {text: ''}));
    r.speak = await outcome(S.invoke('tts_speak', {text: 'x'}));
    r.stop = await outcome(S.invoke('tts_stop', {}));
    await report(r);
  )"));
  run.start({}, {{"PATH", programs.path()}});
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["available"], json({{{"ok", false}}, {{"ok", false}}}));
  // The lookup comes before the check for blank text: the same empty string that gives ok when the
  // program is there is an error here.
  EXPECT_EQ((*seen)["blank"], json({{"err", "no tts backend"}}));
  EXPECT_EQ((*seen)["speak"], json({{"err", "no tts backend"}}));
  EXPECT_EQ((*seen)["stop"], json({{"ok", nullptr}}));
  // Five commands but four lookups: the two tts_available calls share one, so a negative answer is
  // remembered as well, while both speaks and the stop look again. None of them goes on to run
  // spd-say.
  expect_runs(programs, {kWhich, kWhich, kWhich, kWhich});
}

// Waits up to `ms` for pongs; reports the origins they came from.
const char* kSpeechPage = R"(
  const pongs = [];
  window.addEventListener('message', e => {
    if (e.data && e.data.type === 'kavro.tts.pong') pongs.push(e.origin);
  });
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  async function pongsAfter(ms) { await sleep(ms); return pongs.slice(); }
)";

TEST(SpeechBridge, ServesTheOwnPageAndTrustedOriginsOnly) {
  RecordingPrograms programs({"which", "spd-say"});
  ShellRun run;
  // A frame pings and speaks to its parent and reports the pongs it got.
  const std::string frame = test_page(std::string(kSpeechPage) + R"(
    const name = new URLSearchParams(location.search).get('name');
    parent.postMessage({type: 'kavro.tts.ping'}, '*');
    parent.postMessage({type: 'kavro.tts.speak', text: name}, '*');
    await report({frame: name, pongs: await pongsAfter(1500)});
  )");
  // One page serves both outside origins; the name in its query tells their reports apart and is
  // also the text they ask to have spoken.
  run.page("/frame", frame);
  // The wait after the ping lets its pong arrive before anything else is sent. The odd messages
  // check that bad types, a type in the wrong case and unusable texts cause neither a page error
  // nor a run. The last frame is sandboxed without allow-same-origin, so it has an opaque origin;
  // it sends no report.
  run.page("/app/tamsel", test_page(std::string(kSpeechPage) + R"(
    let errors = 0;
    window.addEventListener('error', () => errors++);
    window.addEventListener('unhandledrejection', () => errors++);
    // Nothing is known before the first ping or speak: a stop calls nothing.
    window.postMessage({type: 'kavro.tts.stop'}, '*');
    window.postMessage({type: 'kavro.tts.ping'}, '*');
    const own = await pongsAfter(1500);
    for (const odd of [null, 5, 'kavro.tts.speak', {type: 5}, {type: 'kavro.tts.'}, {type: 'kavro.tts.other'},
                       {type: 'kavro.tts.speak', text: {}}, {type: 'kavro.tts.speak', text: 7},
                       {type: 'kavro.tts.speak', text: '   '}, {type: 'Kavro.tts.speak', text: 'case'}]) {
      window.postMessage(odd, '*');
    }
    window.postMessage({type: 'kavro.tts.speak', text: '  hello  '}, '*');
    window.postMessage({type: 'kavro.tts.speak', text: 'x'.repeat(450), lang: 'en_US', rate: 2}, '*');
    window.postMessage({type: 'kavro.tts.speak', text: 'slow', lang: '', rate: 0.5}, '*');
    for (const rate of [2.5, 0, -1, '2', NaN, Infinity]) {
      window.postMessage({type: 'kavro.tts.speak', text: 'rate ' + String(rate), rate}, '*');
    }
    window.postMessage({type: 'kavro.tts.stop'}, '*');
    for (const origin of ['https://app.kavro.ir', 'https://evil.example']) {
      const f = document.createElement('iframe');
      f.src = origin + '/frame?name=' + encodeURIComponent(origin);
      document.body.appendChild(f);
    }
    const opaque = document.createElement('iframe');
    opaque.sandbox = 'allow-scripts';
    opaque.srcdoc = '<script>parent.postMessage({type: "kavro.tts.ping"}, "*");' +
                    'parent.postMessage({type: "kavro.tts.speak", text: "opaque"}, "*");<\/script>';
    document.body.appendChild(opaque);
    await report({own, errors, pongs: await pongsAfter(2500)});
  )"));
  run.start({}, {{"PATH", programs.path()}});
  std::map<std::string, json> reports;
  // Three reports come in no fixed order, from the page and the two outside frames. The page's own
  // has no frame field and is filed under "own".
  for (int i = 0; i < 3; ++i) {
    auto seen = run.next_report();
    ASSERT_TRUE(seen) << "only " << reports.size() << " reports";
    reports[seen->value("frame", "own")] = *seen;
  }
  // Exactly one pong for the one ping, from the page's own origin.
  EXPECT_EQ(reports["own"]["own"], json({"https://panel.kavro.ir"}));
  // Still one after the frames have pinged: their pongs do not come here, and speaking brings
  // none.
  EXPECT_EQ(reports["own"]["pongs"], json({"https://panel.kavro.ir"}));
  EXPECT_EQ(reports["own"]["errors"], 0);
  EXPECT_EQ(reports["https://app.kavro.ir"]["pongs"], json({"https://panel.kavro.ir"}));
  EXPECT_EQ(reports["https://evil.example"]["pongs"], json::array());

  Runs expected{kWhich};  // the probe, once
  // Messages are treated differently from direct calls: the text is trimmed, a missing language
  // becomes fa, and a rate that is out of range or no number becomes 0 instead of the nearest
  // limit. So 2.5 gives 0 here but 100 through tts_speak. No text from the opaque frame, the
  // evil.example frame or the odd messages is expected.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-r", "0", "-l", "fa", "--", "hello"},
           {"-r", "100", "-l", "en", "--", std::string(400, 'x')},
           {"-r", "-50", "-l", "", "--", "slow"},
           {"-r", "0", "-l", "fa", "--", "rate 2.5"},
           {"-r", "0", "-l", "fa", "--", "rate 0"},
           {"-r", "0", "-l", "fa", "--", "rate -1"},
           {"-r", "0", "-l", "fa", "--", "rate 2"},
           {"-r", "0", "-l", "fa", "--", "rate NaN"},
           {"-r", "0", "-l", "fa", "--", "rate Infinity"},
           {"-r", "0", "-l", "fa", "--", "https://app.kavro.ir"}}) {
    expected.push_back(kWhich);
    expected.push_back(kCancel);
    expected.push_back(spoken(args));
  }
  // This is the stop sent after the speaks; the one before the first ping adds nothing. In all
  // that makes 33 runs: the probe, ten texts at three each, and these two.
  expected.push_back(kWhich);  // the stop
  expected.push_back(kCancel);
  expect_runs(programs, expected);
}

// Windows and origins that the capability does not admit get a refused probe: no pong,
// no program run.
TEST(SpeechBridge, StaysSilentWhereTheCommandsAreRefused) {
  RecordingPrograms programs({"which", "spd-say"});
  ShellRun run;
  run.listen_https(8443);
  // The start address is on the default port, and the page then moves itself to 8443. The port is
  // part of an origin, so the same host now counts as a different one.
  run.page("/route", test_page("location.replace('https://panel.kavro.ir:8443/probe');"));
  run.page("/probe", test_page(std::string(kSpeechPage) + R"(
    window.postMessage({type: 'kavro.tts.ping'}, '*');
    window.postMessage({type: 'kavro.tts.speak', text: 'refused'}, '*');
    const direct = await outcome(window.__SHELL__.invoke('tts_available', {}));
    await report({direct, pongs: await pongsAfter(1500)});
  )"));
  run.start({"https://panel.kavro.ir/route"}, {{"PATH", programs.path()}});
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  // The direct call shows the reason for the bridge's silence: the command itself is refused on
  // this page.
  EXPECT_EQ((*seen)["direct"], json({{"err", "Command tts_available not allowed by ACL"}}));
  EXPECT_EQ((*seen)["pongs"], json::array());
  // Not even which has run, so the refusal comes before the command's own lookup. The page waited
  // 1.5 seconds before its report, which gives a late run time to be recorded.
  EXPECT_EQ(programs.runs(), Runs{});
}

}  // namespace
}  // namespace kavro::e2e
