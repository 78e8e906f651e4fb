// The page's sign-in commands, called by real pages of the running program.
#include <string>

#include "signin_fixture.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// These two build the shapes that outcome() in the page prelude reports, so results can be
// compared whole.
json ok(json value) { return json{{"ok", std::move(value)}}; }
json err(const std::string& text) { return json{{"err", text}}; }

// The panel's ticket and session answers, chosen by the token or ticket the page sent.
void serve_panel(SharedSignin& t, ShellRun& run) {
  // The end of the access token picks the ticket: "Bearer access-short" leaves "short" and gives
  // "ticket-short-0123456789". The cut assumes that the header is at least as long as the prefix.
  t.answer(run, "/api/sso/ticket", [](const SeenSigninRequest& request) {
    if (request.authorization == "Bearer access-refused") return SigninReply{401, "{}"};
    const std::string kind = request.authorization.substr(std::string("Bearer access-").size());
    return SigninReply{200, json{{"ticket", "ticket-" + kind + "-0123456789"}}.dump()};
  });
  // The ticket's kind then picks the session. A "short" one gets the refresh token "short", a
  // "slow" one is held for 3.5 seconds, and the others get the normal token at once.
  t.answer(run, "/api/sso/client-session", [](const SeenSigninRequest& request) {
    const bool short_token = request.body.find("ticket-short") != std::string::npos;
    const bool slow = request.body.find("ticket-slow") != std::string::npos;
    return SigninReply{200,
                       json{{"user", {{"id", "user-7"}}},
                            {"token", "session-access"},
                            {"refreshToken", short_token ? "short" : "refresh-token-0007"}}
                           .dump(),
                       slow ? 3500ms : 0ms};
  });
}

// The calls before `two` are awaited one by one, so state_before sees no record, state_after
// follows the good mint, and the log order can be checked exactly. The two shares are started
// together so that they overlap.
const char* kCommands = R"(
  const S = window.__SHELL__;
  const r = {};
  r.state_before = await outcome(S.invoke('kavro_signin_state'));
  r.blank = await outcome(S.invoke('kavro_signin_mint', {access: ' \t '}));
  r.refused = await outcome(S.invoke('kavro_signin_mint', {access: 'access-refused'}));
  r.short = await outcome(S.invoke('kavro_signin_mint', {access: 'access-short'}));
  r.no_ticket = await outcome(S.invoke('kavro_signin_share', {}));
  r.good = await outcome(S.invoke('kavro_signin_mint', {access: 'access-good'}));
  r.state_after = await outcome(S.invoke('kavro_signin_state'));
  r.two = await Promise.all([
    outcome(S.invoke('kavro_signin_share', {ticket: 'ticket-slow-0123456789'})),
    outcome(S.invoke('kavro_signin_share', {ticket: 'ticket-slow-9876543210'}))]);
  await report(r);
)";

TEST_F(SharedSignin, TheOwnPageMintsAndSharesWithTheJobsWords) {
  ShellRun run;
  run.page("/app/tamsel", test_page(kCommands));
  serve_panel(*this, run);
  run.start({}, env());
  // The page reports once, after all its commands, so this wait includes the slow exchange.
  auto r = run.next_report(60s);
  ASSERT_TRUE(r) << run.error_output();
  EXPECT_EQ((*r)["state_before"], ok({{"signed_in", false}}));
  EXPECT_EQ((*r)["blank"], err("bad-token"));
  EXPECT_EQ((*r)["refused"], err("refused"));
  // Here "access-short" led to a ticket of the short kind and so to the refresh token "short"; the
  // mint fails although both requests were answered with 200.
  EXPECT_EQ((*r)["short"], err("no-vault"));
  // The wording is left open; the message must only name the missing argument and the command. If
  // the call did not fail, the empty default fails both checks.
  const std::string missing = (*r)["no_ticket"].value("err", "");
  EXPECT_NE(missing.find("ticket"), std::string::npos) << missing;
  EXPECT_NE(missing.find("kavro_signin_share"), std::string::npos) << missing;
  EXPECT_EQ((*r)["good"], ok(true));
  EXPECT_EQ((*r)["state_after"], ok({{"signed_in", true}}));
  // The second adopt waits for the lock that the first holds across its slow exchange.
  const json two = (*r)["two"];
  EXPECT_TRUE((two[0] == ok(true) && two[1] == err("busy")) ||
              (two[0] == err("busy") && two[1] == ok(true)))
      << two;
  // The good mint and the slow share are given the same refresh token, so this value holds
  // whichever of the two shares won.
  EXPECT_EQ(stored_refresh_token(), "refresh-token-0007");

  const std::string log = run.error_output();
  // The busy line comes before the last written one because the loser gives up while the winner is
  // still in its exchange. The share without a ticket adds no line.
  EXPECT_EQ(signin_lines(log), (std::vector<std::string>{
                                   "[kavro-signin] start: own sign-in (no-record)",
                                   "[kavro-signin] mint: bad-token",
                                   "[kavro-signin] mint: refused",
                                   "[kavro-signin] mint: no-vault",
                                   "[kavro-signin] mint: shared record written",
                                   "[kavro-signin] adopt: busy",
                                   "[kavro-signin] adopt: shared record written",
                               }));
  // These are prefixes shared by the test's tokens and tickets. "session-access" needs an entry of
  // its own, as it has no dash after "access" and "access-" would miss it.
  for (const char* secret : {"access-", "ticket-", "refresh-token", "session-access"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

// From a page of the maker that is not the own page only the plain forget runs.
const char* kRoute = R"(location.replace('https://app.kavro.ir/probe');)";
// The access token is the one that the own page mints with successfully in the test above, so the
// refusal comes from the page asking and not from the value.
const char* kForeignCommands = R"(
  const S = window.__SHELL__;
  await report({
    state: await outcome(S.invoke('kavro_signin_state')),
    mint: await outcome(S.invoke('kavro_signin_mint', {access: 'access-good'})),
    share: await outcome(S.invoke('kavro_signin_share', {ticket: 'ticket-good-0123456789'})),
    forget_here: await outcome(S.invoke('kavro_signin_forget_here')),
  });
)";

TEST_F(SharedSignin, APageThatIsNotTheOwnPageIsAnsweredNo) {
  // The record must be there before the program starts, so that start-up has a token to try to
  // refresh.
  store_record("user-1", "refresh-token-0001");
  ShellRun run;
  // The own page only moves the window on to the probe page, which then makes the calls.
  run.page("/app/tamsel", test_page(kRoute));
  run.page("/probe", test_page(kForeignCommands));
  serve_panel(*this, run);
  // The 503 makes the start-up refresh fail, which gives the "offline" line below and leaves the
  // stored token as it was.
  answer(run, "/api/auth/refresh", SigninReply{503, "{}"});
  run.start({}, env());
  auto r = run.next_report();
  ASSERT_TRUE(r) << run.error_output();
  for (const char* command : {"state", "mint", "share", "forget_here"}) {
    EXPECT_EQ((*r)[command], err("no")) << command;
  }
  // Only the start-up's refresh reached the server; the record is untouched.
  EXPECT_EQ(seen().size(), 1u);
  EXPECT_EQ(stored_refresh_token(), "refresh-token-0001");
  EXPECT_EQ(signin_lines(run.error_output()),
            std::vector<std::string>{"[kavro-signin] start: own sign-in (offline)"});
}

}  // namespace
}  // namespace kavro::e2e
