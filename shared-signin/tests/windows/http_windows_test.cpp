#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "kavro/platform/files.hpp"
#include "requests/server_failure.hpp"
#include "requests/signin_http_client.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The stand-in panel server (run-with-panel-stub) answers the ticket request as its bearer
// token asks; see tests/support/panel_stub_server.cpp.
kavro::expected<std::string, ServerFailure> ticket_for(const std::string& token) {
  return mint_ticket(*signin_http_client(), token);
}

std::string stub_log() { return platform::read_file(KAVRO_STUB_LOG).value_or(""); }

TEST(WinHttpClient, SendsTheSigninWireFormWithoutCookies) {
  auto ticket = ticket_for("echo-wire");
  ASSERT_TRUE(ticket);
  EXPECT_EQ(*ticket,
            "KavroDesktop-Signin/0.1.0|application/json|Bearer echo-wire|"
            "{\"panel\":\"vorn-desktop\"}|");
}

TEST(WinHttpClient, SortsStatusesAsOnEveryPlatform) {
  struct Case {
    int status;
    std::optional<ServerFailure> failure;
  };
  const Case cases[] = {
      {200, std::nullopt},
      {401, ServerFailure::Refused},
      {403, ServerFailure::Refused},
      {204, ServerFailure::Malformed},  // no body to read a ticket from
      {302, ServerFailure::Offline},    // redirects are never followed
      {400, ServerFailure::Offline},
      {404, ServerFailure::Offline},
      {429, ServerFailure::Offline},
      {500, ServerFailure::Offline},
      {503, ServerFailure::Offline},
  };
  for (const auto& c : cases) {
    auto ticket = ticket_for("status-" + std::to_string(c.status));
    if (c.failure) {
      ASSERT_FALSE(ticket) << c.status;
      EXPECT_EQ(ticket.error(), *c.failure) << c.status;
    } else {
      EXPECT_TRUE(ticket) << c.status;
    }
  }
}

// A late reply head and a body trickled past its own eight seconds: each ends at its
// deadline, measured here, whatever the server does after it.
TEST(WinHttpClient, EachPhaseEndsAtItsEightSecondDeadline) {
  struct Case {
    const char* token;
    ServerFailure failure;
  };
  const Case cases[] = {{"slow-head", ServerFailure::Offline},
                        {"trickle-body", ServerFailure::Malformed}};
  for (const auto& c : cases) {
    const auto started = Clock::now();
    auto ticket = ticket_for(c.token);
    const auto waited = Clock::now() - started;
    ASSERT_FALSE(ticket) << c.token;
    EXPECT_EQ(ticket.error(), c.failure) << c.token;
    EXPECT_GE(waited, 7900ms) << c.token;
    EXPECT_LT(waited, 9500ms) << c.token;
  }
}

TEST(WinHttpClient, ABodyOverOneMebibyteIsMalformed) {
  auto ticket = ticket_for("big-body");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), ServerFailure::Malformed);
}

TEST(WinHttpClient, ATokenWithALineBreakIsNeverSent) {
  const auto before = stub_log();
  auto ticket = ticket_for("echo-wire\r\nX-Injected: 1");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), ServerFailure::Offline);
  EXPECT_EQ(stub_log(), before);
}

// Run against a stub whose certificate comes from a CA that nobody trusts.
TEST(UntrustedServer, IsNeverTalkedToAndCountsAsOffline) {
  const auto before = stub_log();
  auto ticket = ticket_for("echo-wire");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), ServerFailure::Offline);
  EXPECT_EQ(stub_log(), before);
}

}  // namespace
}  // namespace kavro::signin
