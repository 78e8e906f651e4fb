// The start-up renewal seen from the real program: what the server receives, what the main
// window opens, what the page reads, what the store keeps and the one log line.
#include <filesystem>
#include <functional>

#include "lock/device_lock.hpp"
#include "marker/write_signed_out_at.hpp"
#include "record/now_ms.hpp"
#include "signin_fixture.hpp"

namespace kavro::e2e {
namespace {

using namespace std::chrono_literals;

// What the main window's page sees.
const char* kProbe = R"(await report({href: location.href, panel: window.__KV_PANEL_URL});)";

// The refresh token differs from the stored refresh-token-0001, so the checks can tell whether the
// renewed one was saved.
const char* kRenewed = R"({"token":"access-2","refreshToken":"refresh-token-0002"})";

TEST_F(SharedSignin, AStoredRecordIsRenewedAndTheMainWindowOpensTheHandOff) {
  store_record("user-1", "refresh-token-0001");
  ShellRun run;
  run.page("/api/sso/session", test_page(kProbe));
  answer(run, "/api/auth/refresh", {200, kRenewed});
  answer(run, "/api/sso/ticket", {200, R"({"ticket":"ticket+/=0123456789"})"});
  run.start({}, env());

  auto seen_page = run.next_report();
  ASSERT_TRUE(seen_page) << run.error_output();
  // The ticket and the next path are percent-encoded: +/= becomes %2B%2F%3D, and next decodes to
  // /app/tamsel?standalone=1&sv=1.0.0.2. With a bare & in it, sv would be read as a parameter of
  // the session address instead.
  EXPECT_EQ((*seen_page)["href"],
            "https://panel.kavro.ir/api/sso/session?ticket=ticket%2B%2F%3D0123456789"
            "&next=%2Fapp%2Ftamsel%3Fstandalone%3D1%26sv%3D1.0.0.2");
  EXPECT_EQ((*seen_page)["panel"], kPanel);

  const auto requests = seen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/api/auth/refresh");
  EXPECT_EQ(requests[0].body, R"({"refreshToken":"refresh-token-0001"})");
  EXPECT_EQ(requests[1].path, "/api/sso/ticket");
  // access-2 comes from the refresh reply, which ties the ticket request to the renewed session
  // and to this order.
  EXPECT_EQ(requests[1].authorization, "Bearer access-2");
  EXPECT_EQ(stored_refresh_token(), "refresh-token-0002");

  const std::string log = run.error_output();
  EXPECT_EQ(signin_lines(log),
            std::vector<std::string>{"[kavro-signin] start: shared session \xE2\x86\x92 ticket hand-off"});
  // The prefix refresh-token covers the old and the new token in one search.
  for (const char* secret : {"access-2", "refresh-token", "ticket+"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

// record_after is the refresh token expected in the store afterwards, nullopt for no record;
// requests counts the calls the server saw, refresh and ticket together.
struct Fallback {
  const char* name;
  // Sets the case up before the program starts.
  std::function<void(SharedSignin&, ShellRun&)> arrange;
  const char* line;
  std::optional<std::string> record_after;
  std::size_t requests;
};

TEST_F(SharedSignin, EveryFailedRenewalFallsBackToTheStartAddressWithItsOneLine) {
  // The answer decides what becomes of the record: 401 or 403 removes it, while 503 or an unusable
  // reply leaves the old token in place.
  const Fallback cases[] = {
      {"refused",
       [](SharedSignin& t, ShellRun& run) {
         t.store_record("user-1", "refresh-token-0001");
         t.answer(run, "/api/auth/refresh", {401, "{}"});
       },
       "[kavro-signin] start: own sign-in (refused)", std::nullopt, 1},
      {"server_error",
       [](SharedSignin& t, ShellRun& run) {
         t.store_record("user-1", "refresh-token-0001");
         t.answer(run, "/api/auth/refresh", {503, "{}"});
       },
       "[kavro-signin] start: own sign-in (offline)", "refresh-token-0001", 1},
      {"short_renewed_token",
       [](SharedSignin& t, ShellRun& run) {
         t.store_record("user-1", "refresh-token-0001");
         // The status is 200, but the new refresh token is too short to be kept: the start gives
         // up before the ticket request, so one request is counted, and the old record stays.
         t.answer(
             run, "/api/auth/refresh", {200, R"({"token":"a","refreshToken":"short"})"});
       },
       "[kavro-signin] start: own sign-in (no-vault)", "refresh-token-0001", 1},
      {"ticket_refused",
       [](SharedSignin& t, ShellRun& run) {
         t.store_record("user-1", "refresh-token-0001");
         t.answer(run, "/api/auth/refresh", {200, kRenewed});
         // The refresh has succeeded by now, yet the refused ticket leaves no record at all,
         // neither token 0001 nor 0002.
         t.answer(run, "/api/sso/ticket", {403, "{}"});
       },
       "[kavro-signin] start: own sign-in (refused)", std::nullopt, 2},
      {"no_record", [](SharedSignin&, ShellRun&) {},
       "[kavro-signin] start: own sign-in (no-record)", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRun run;
    run.page("/app/tamsel", test_page(kProbe));
    c.arrange(*this, run);
    run.start({}, env());
    auto seen_page = run.next_report();
    ASSERT_TRUE(seen_page) << run.error_output();
    EXPECT_EQ((*seen_page)["href"], kPanel);
    EXPECT_EQ((*seen_page)["panel"], kPanel);
    EXPECT_EQ(signin_lines(run.error_output()), std::vector<std::string>{c.line});
    EXPECT_EQ(stored_refresh_token(), c.record_after);
    EXPECT_EQ(seen().size(), c.requests);
    // The framework sets the fixture up once per test, so each case renews it by hand: the store
    // and the request count must start empty for the next one. The framework's own TearDown then
    // ends the last, unused set-up.
    TearDown();
    SetUp();
  }
}

// The marker is taken as seen before the lock is tried, so a sign-out made before the
// start stays unacted on although the renewal found the lock taken.
TEST_F(SharedSignin, ALockHeldElsewhereGivesBusyAndSendsNothing) {
  store_record("user-1", "refresh-token-0001");
  auto held = signin::acquire_device_lock(dir_, 0ms);
  ASSERT_TRUE(held);
  ASSERT_TRUE(signin::write_signed_out_at(dir_, signin::now_ms()));
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  // A working answer is ready, so a renewal sent in spite of the lock would show up in seen() and
  // in the stored token.
  answer(run, "/api/auth/refresh", {200, kRenewed});
  run.start({}, env());
  auto seen_page = run.next_report();
  ASSERT_TRUE(seen_page) << run.error_output();
  EXPECT_EQ((*seen_page)["href"], kPanel);
  EXPECT_EQ(signin_lines(run.error_output()),
            std::vector<std::string>{"[kavro-signin] start: own sign-in (busy)"});
  EXPECT_TRUE(seen().empty());
  EXPECT_EQ(stored_refresh_token(), "refresh-token-0001");
  // A reload caused by the earlier marker would bring a second report within this wait.
  EXPECT_FALSE(run.next_report(3s));
  EXPECT_EQ(signin_lines(run.error_output()).size(), 1u);
}

TEST_F(SharedSignin, WithTheSwitchOffNothingIsTouched) {
  store_record("user-1", "refresh-token-0001");
  ShellRun run;
  run.page("/app/tamsel", test_page(kProbe));
  answer(run, "/api/auth/refresh", {200, kRenewed});
  auto off = env();
  // The blank and the line end around the 0 check that the value is trimmed before it is compared.
  off["KAVRO_SHARED_SIGNIN"] = " 0\n";
  run.start({}, off);
  auto seen_page = run.next_report();
  ASSERT_TRUE(seen_page) << run.error_output();
  EXPECT_EQ((*seen_page)["href"], kPanel);
  EXPECT_EQ(signin_lines(run.error_output()), std::vector<std::string>{"[kavro-signin] start: off"});
  EXPECT_TRUE(seen().empty());
  // The lock file and the marker belong in this directory, so its absence rules out both.
  EXPECT_FALSE(std::filesystem::exists(dir_));
  EXPECT_EQ(stored_refresh_token(), "refresh-token-0001");
}

}  // namespace
}  // namespace kavro::e2e
