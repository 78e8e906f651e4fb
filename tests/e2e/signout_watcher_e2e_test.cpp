// Sign-outs made elsewhere while the program runs: the main window loses its website data
// and shows the start address again, once per sign-out.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "program_run.hpp"
#include "signin_fixture.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kWatcherLine =
    "[kavro-signin] signed out elsewhere: clearing this app's cookies and showing the sign-in "
    "wall";

// Has the stub set a cookie; the page sees it once the network side has passed it on.
#define KAVRO_SET_COOKIE \
  "async function setCookie() {\n" \
  "  await fetch('/set-cookie');\n" \
  "  for (let i = 0; i < 100 && !document.cookie; ++i) await new Promise(r => setTimeout(r, 50));\n" \
  "}\n"

// Reports the cookie the page found, then has the stub set one.
const char* kCookiePage = KAVRO_SET_COOKIE R"(
  const before = document.cookie;
  if (!before) await setCookie();
  await report({href: location.href, before, after: document.cookie});
)";

// Calls the command named in its address on its first visit only, after reporting the load.
const char* kForgetPage = KAVRO_SET_COOKIE R"(
  const before = document.cookie;
  if (!before) await setCookie();
  await report({kind: 'load', href: location.href, before, after: document.cookie});
  const command = new URLSearchParams(location.search).get('forget');
  const visit = await (await fetch('/visit')).json();
  if (command && visit.first) {
    await report({kind: 'result', result: await outcome(window.__SHELL__.invoke(command))});
  }
)";

void serve_cookie(ShellRun& run) {
  run.handle("/set-cookie", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "sid=42; Path=/; Secure; Max-Age=3600");
    res.set_content("{}", "application/json");
  });
}

// The Cookie header of every request for one page, in order.
class PageCookies {
 public:
  PageCookies(ShellRun& run, const std::string& path, std::string html) {
    run.handle(path, [this, html](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        cookies_.push_back(req.get_header_value("Cookie"));
      }
      res.set_content(html, "text/html; charset=utf-8");
    });
  }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return cookies_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> cookies_;
};

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(SharedSignin, ASignOutElsewhereClearsTheCookiesAndReloadsTheStartAddress) {
  ShellRun run;
  PageCookies panel(run, "/app/tamsel", test_page(kCookiePage));
  serve_cookie(run);
  run.start({}, env());
  auto first = run.next_report();
  ASSERT_TRUE(first) << run.error_output();
  ASSERT_EQ((*first)["after"], "sid=42");

  ASSERT_EQ(run_program({"--kavro-signout"}, env(), root_).code, 0);
  const auto signed_out = Clock::now();
  auto second = run.next_report(10s);
  const auto took = Clock::now() - signed_out;
  ASSERT_TRUE(second) << run.error_output();
  EXPECT_EQ((*second)["href"], kPanel);
  EXPECT_EQ((*second)["before"], "");
  EXPECT_EQ(panel.seen(), (std::vector<std::string>{"", ""}));
  // One watcher period and a page load, with room for a busy machine.
  EXPECT_LT(took, 5s);
  // Handled once: later checks find the marker seen.
  EXPECT_FALSE(run.next_report(3s));
  EXPECT_EQ(count_of(run.error_output(), kWatcherLine), 1u);
}

TEST_F(SharedSignin, ASignOutBeforeTheStartIsNotActedOn) {
  ASSERT_EQ(run_program({"--kavro-signout"}, env(), root_).code, 0);
  ShellRun run;
  run.page("/app/tamsel", test_page(kCookiePage));
  serve_cookie(run);
  run.start({}, env());
  ASSERT_TRUE(run.next_report()) << run.error_output();
  EXPECT_FALSE(run.next_report(4s));
  EXPECT_EQ(count_of(run.error_output(), kWatcherLine), 0u);
}

// After a start through the hand-off, the reload goes to the start address: the ticket
// was spent.
TEST_F(SharedSignin, TheReloadAfterAHandOffStartGoesToTheStartAddress) {
  store_record("user-1", "refresh-token-0001");
  ShellRun run;
  run.page("/api/sso/session", test_page(kCookiePage));
  PageCookies panel(run, "/app/tamsel", test_page(kCookiePage));
  serve_cookie(run);
  answer(run, "/api/auth/refresh",
         SigninReply{200, R"({"token":"access-2","refreshToken":"refresh-token-0002"})"});
  answer(run, "/api/sso/ticket", SigninReply{200, R"({"ticket":"ticket-0123456789ab"})"});
  answer(run, "/api/auth/logout", SigninReply{200, "{}"});
  run.start({}, env());
  auto first = run.next_report();
  ASSERT_TRUE(first) << run.error_output();
  ASSERT_NE((*first)["href"].get<std::string>().find("/api/sso/session?ticket="),
            std::string::npos);
  ASSERT_EQ(run_program({"--kavro-signout"}, env(), root_).code, 0);
  auto second = run.next_report(10s);
  ASSERT_TRUE(second) << run.error_output();
  EXPECT_EQ((*second)["href"], kPanel);
  EXPECT_EQ((*second)["before"], "");
  EXPECT_EQ(panel.seen(), std::vector<std::string>{""});
  EXPECT_EQ(stored_refresh_token(), std::nullopt);
}

struct PageForget {
  const char* command;
  bool switch_on;
  bool reloads_start;  // else the built-in panel address
  json reply;
  bool by_watcher;     // else by the command itself
};

// The page's own forgets: the plain one is taken for a sign-out elsewhere by the watcher;
// forget-here clears and reloads at once, also with the switch off, and the watcher leaves
// it alone.
TEST_F(SharedSignin, ThePagesForgetsEndInTheSignInWallOnce) {
  const PageForget cases[] = {
      {"kavro_signin_forget", true, true, true, true},
      {"kavro_signin_forget_here", true, false, true, false},
      {"kavro_signin_forget_here", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.switch_on ? "" : " with the switch off"));
    store_record("user-1", "refresh-token-0001");
    ShellRun run;
    PageCookies panel(run, "/app/tamsel", test_page(kForgetPage));
    serve_cookie(run);
    auto visits = std::make_shared<std::atomic<int>>(0);
    run.handle("/visit", [visits](const httplib::Request&, httplib::Response& res) {
      res.set_content(json{{"first", visits->fetch_add(1) == 0}}.dump(), "application/json");
    });
    answer(run, "/api/auth/refresh", SigninReply{503, "{}"});
    answer(run, "/api/auth/logout", SigninReply{200, "{}"});
    auto settings = env();
    if (!c.switch_on) settings["KAVRO_SHARED_SIGNIN"] = "0";
    const std::string start = "https://panel.kavro.ir/app/tamsel?forget=" + std::string(c.command);
    run.start({start}, settings);
    auto first = run.next_report();
    ASSERT_TRUE(first) << run.error_output();
    ASSERT_EQ((*first)["after"], "sid=42");
    // The reply, when the page posts it before the reload, then the reloaded page.
    std::optional<json> result;
    std::optional<json> reloaded;
    while (!reloaded) {
      auto next = run.next_report(10s);
      ASSERT_TRUE(next) << run.error_output();
      ((*next)["kind"] == "result" ? result : reloaded) = next;
    }
    EXPECT_EQ((*reloaded)["before"], "");
    EXPECT_EQ(panel.seen(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ((*reloaded)["href"], c.reloads_start ? start : std::string(kPanel));
    if (result) {
      EXPECT_EQ((*result)["result"], json({{"ok", c.reply}}));
    }
    // Handled once.
    EXPECT_FALSE(run.next_report(3s));
    const std::string log = run.error_output();
    EXPECT_EQ(count_of(log, kWatcherLine), c.by_watcher ? 1u : 0u);
    EXPECT_EQ(count_of(log, "[kavro-signin] forget: this app clears its cookies now"),
              c.by_watcher ? 0u : 1u);
    EXPECT_EQ(count_of(log, "[kavro-signin] forget: record removed"), c.switch_on ? 1u : 0u);
    EXPECT_EQ(stored_refresh_token(),
              c.switch_on ? std::nullopt : std::optional<std::string>("refresh-token-0001"));
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace kavro::e2e
