// The bridge script's page globals and its launcher scope guard, in the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;

const std::string kPanel = "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2";
const std::string kHost = "https://panel.kavro.ir";

struct ScopeCase {
  std::string start;
  std::string here;
  std::string referrer;
  std::string target;
};

std::vector<ScopeCase> scope_cases() {
  const std::string& P = kPanel;
  const std::string& H = kHost;
  std::vector<ScopeCase> cases = {
      // Launcher entry paths, exact and case-sensitive.
      {P, H + "/", "", P},
      {P, H + "/index.html", "", P},
      {P, H + "/index.htm", "", P},
      {P, H + "/home", "", P},
      {P, H + "/index.html?x=1#next", "", P},
      {P, H + "/Home", "", ""},
      {P, H + "/home/", "", ""},
      {P, H + "/%68ome", "", ""},
      // A query key that the launcher needs keeps the document, whatever its value.
      {P, H + "/?next=/a", "", ""},
      {P, H + "/?ticket=", "", ""},
      {P, H + "/?x=1&ticket", "", ""},
      {P, H + "/?ne%78t=1", "", ""},
      {P, H + "/?Next=1", "", P},
      {P, H + "/?nextx=1", "", P},
      // The own panel and what only looks like it.
      {P, H + "/app/tamsel", "", ""},
      {P, H + "/app/tamsel/x/y?q", "", ""},
      {P, H + "/app/tamselx", "", ""},
      {P, H + "/app/tamselx", H + "/", P},
      // The referrer rule.
      {P, H + "/app/other", H + "/", P},
      {P, H + "/app/other", H + "/home?x", P},
      {P, H + "/app/other", H + "/app/tamsel", ""},
      {P, H + "/app/other", H + "/app/x", ""},
      {P, H + "/app/other", "https://app.kavro.ir/", ""},
      {P, H + "/app/other", "http://panel.kavro.ir/", ""},
      {P, H + "/app/other", "no address", ""},
      // Scheme, port and host.
      {P, "http://panel.kavro.ir/", "", ""},
      {P, "https://panel.kavro.ir:8443/", "", ""},
      {P, "https://panel.kavro.ir:443/", "", P},
      {P, "https://PANEL.Kavro.ir/index.html", "", P},
      {P, "https://app.kavro.ir/", "", ""},
      {P, "no address", "", ""},
      // Starts that are not under /app/, and the exempt panel.
      {"https://panel.kavro.ir/app/browser", H + "/", "", ""},
      {"https://panel.kavro.ir/app/browser/x", H + "/", "", ""},
      {"https://panel.kavro.ir/app/Browser", H + "/", "", "https://panel.kavro.ir/app/Browser"},
      {"https://panel.kavro.ir/", H + "/", "", ""},
      {"https://panel.kavro.ir/app/", H + "/", "", ""},
      {"https://panel.kavro.ir/app//x", H + "/", "", ""},
      {"https://panel.kavro.ir/apps/tamsel", H + "/", "", ""},
      {"", H + "/", "", ""},
      {"no address", H + "/", "", ""},
      // A start deeper in its panel keeps the whole panel; the answer is serialised.
      {"https://panel.kavro.ir/app/tamsel/deep?x", H + "/app/tamsel/other", "", ""},
      {"https://panel.kavro.ir/app/tamsel/deep?x", H + "/", "", "https://panel.kavro.ir/app/tamsel/deep?x"},
      {"HTTPS://Panel.Kavro.IR:443/app/tamsel/../tamsel?q=a b#f", H + "/", "",
       "https://panel.kavro.ir/app/tamsel?q=a%20b#f"},
      {P, H + "/app/tamsel/../../", "", P},
      // Opaque origins are never the same origin.
      {"foo://a/app/x", "foo://b/", "", ""},
  };
  for (const char* key : {"auth", "redirect", "share", "kavro_sso", "signin", "login"}) {
    cases.push_back({P, H + "/?" + key + "=1", "", ""});
  }
  return cases;
}

TEST(ScopeTarget, AnswersTheTableInTheRealWebView) {
  const auto cases = scope_cases();
  json table = json::array();
  for (const auto& c : cases) table.push_back({c.start, c.here, c.referrer});
  ShellRun run;
  run.page("/app/tamsel", test_page("const cases = " + table.dump() + ";\n"
                                    "await report(cases.map(c => window.__kvScopeTarget(c[0], c[1], c[2])));"));
  run.start();
  auto seen = run.next_report();
  ASSERT_TRUE(seen) << "the panel page never reported";
  ASSERT_EQ(seen->size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ((*seen)[i], cases[i].target)
        << "start " << cases[i].start << ", here " << cases[i].here << ", referrer " << cases[i].referrer;
  }
}

// The globals a top-level page gets beyond those of a frame, which gets no script.
TEST(BridgeScript, SetsItsFlagsAndNoOtherGlobal) {
  ShellRun run;
  run.page("/app/tamsel", test_page(R"(
    const frame = document.createElement('iframe');
    document.body.appendChild(frame);
    const plain = new Set(Object.getOwnPropertyNames(frame.contentWindow));
    const extra = Object.getOwnPropertyNames(window).filter(n => !plain.has(n) && !/^[0-9]+$/.test(n)).sort();
    await report({extra, desktop: window.__KAVRO_DESKTOP__,
                  installed: window.__KAVRO_DESKTOP_BRIDGE_INSTALLED__,
                  guard: window.__KV_SCOPE_GUARD__, target: typeof window.__kvScopeTarget});
  )"));
  run.start();
  auto seen = run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["extra"], json({"__KAVRO_DESKTOP_BRIDGE_INSTALLED__", "__KAVRO_DESKTOP__", "__KV_BOOT_LANG",
                                     "__KV_PANEL_URL", "__KV_SCOPE_GUARD__", "__SHELL__", "__kvScopeTarget",
                                     "outcome", "report"}));
  EXPECT_EQ((*seen)["desktop"], true);
  EXPECT_EQ((*seen)["installed"], true);
  EXPECT_EQ((*seen)["guard"], true);
  EXPECT_EQ((*seen)["target"], "function");
}

// The panel page sets up the bounce record (or fills session storage so that writing it
// fails) on its first visit, then goes to the launcher, passing on a carried count. Only
// a landing that stays can report (a bounced one is gone before its report is sent): it
// reports the bounce record a second after it loaded.
std::string panel_page(const std::string& setup) {
  return test_page(
      "const carried = new URLSearchParams(location.search).get('kvb');\n"
      "if (!sessionStorage.getItem('test.started')) {\n"
      "  sessionStorage.setItem('test.started', '1');\n" +
      setup +
      "\n}\n"
      "location.replace('/' + (carried ? '?kvb=' + carried : ''));");
}

const char* kLauncher = R"(
  setTimeout(() => {
    let record = null;
    try { record = sessionStorage.getItem('kavro.scope.bounce'); } catch (e) {}
    report({stayed: location.pathname + location.search, record});
  }, 1000);
)";

struct Landings {
  std::string stayed;
  int count = -1;  // "n" of the bounce record where the window stayed
  std::vector<std::string> requests;
};

int count_of(const json& record) {
  if (!record.is_string()) return -1;
  auto parsed = json::parse(record.get<std::string>(), nullptr, false);
  return parsed.is_object() && parsed["n"].is_number() ? parsed["n"].get<int>() : -1;
}

Landings land(const std::string& setup) {
  ShellRun run;
  run.page("/app/tamsel", panel_page(setup));
  run.page("/", test_page(kLauncher));
  run.start();
  Landings seen;
  if (auto report = run.next_report()) {
    seen.stayed = (*report)["stayed"].get<std::string>();
    seen.count = count_of((*report)["record"]);
  }
  for (const auto& request : run.requests()) {
    if (request != "/report" && request != "/favicon.ico") seen.requests.push_back(request);
  }
  return seen;
}

const std::string kPanelTarget = "/app/tamsel?standalone=1&sv=1.0.0.2";

// The panel and the launcher, `landings` times each.
std::vector<std::string> round_trips(int landings) {
  std::vector<std::string> requests;
  for (int i = 0; i < landings; ++i) {
    requests.push_back(kPanelTarget);
    requests.emplace_back("/");
  }
  return requests;
}

TEST(ScopeGuard, BouncesThreeTimesWithinTheWindowThenStays) {
  const Landings seen = land("");
  EXPECT_EQ(seen.stayed, "/");
  EXPECT_EQ(seen.count, 3);
  EXPECT_EQ(seen.requests, round_trips(4));
}

TEST(ScopeGuard, ARecordFromFifteenSecondsAgoCountsAsNone) {
  const struct {
    const char* setup;
    int landings;
    int count;
  } cases[] = {
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 3, t: Date.now() - 15000}));", 4, 3},
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 3, t: Date.now() - 10000}));", 1, 3},
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 9, t: Date.now() - 1000}));", 1, 9},
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 2, t: Date.now() + 60000}));", 2, 3},
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 'x', t: Date.now()}));", 4, 3},
      {"sessionStorage.setItem('kavro.scope.bounce', JSON.stringify({n: 2}));", 4, 3},
  };
  for (const auto& c : cases) {
    const Landings seen = land(c.setup);
    EXPECT_EQ(seen.stayed, "/") << c.setup;
    EXPECT_EQ(seen.count, c.count) << c.setup;
    EXPECT_EQ(seen.requests, round_trips(c.landings)) << c.setup;
  }
}

// A record that is not JSON, or session storage too full to write the record, moves the
// count into the address.
TEST(ScopeGuard, WithoutUsableSessionStorageTheAddressCarriesTheCount) {
  // Blocks of falling size until not even one character fits.
  const char* fill =
      "for (const size of [1 << 20, 1 << 14, 1 << 8, 16, 1]) {"
      "  try { for (let i = 0; i < 100000; i++) sessionStorage.setItem(size + '.' + i, 'x'.repeat(size)); }"
      "  catch (e) {} }";
  for (const char* setup : {fill, "sessionStorage.setItem('kavro.scope.bounce', '{not json');"}) {
    const Landings seen = land(setup);
    EXPECT_EQ(seen.stayed, "/?kvb=2") << setup;
    EXPECT_EQ(seen.requests, (std::vector<std::string>{kPanelTarget, "/", kPanelTarget + "&kvb=1", "/?kvb=1",
                                                        kPanelTarget + "&kvb=2", "/?kvb=2"}))
        << setup;
  }
}

}  // namespace
}  // namespace kavro::e2e
