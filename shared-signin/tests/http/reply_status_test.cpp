// Replies outside 200 to 299: the status alone decides, and the body stays unread.
#include <functional>

#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin::testing {
namespace {

using Examined = std::function<kavro::expected<void, ServerFailure>(const SigninHttpClient&)>;

// Drops the success value and keeps the failure, so that requests with different result types fit
// the one Examined signature and can share a table.
template <class T>
kavro::expected<void, ServerFailure> outcome(const kavro::expected<T, ServerFailure>& result) {
  if (result) return {};
  return kavro::unexpected(result.error());
}

// Runs each of the three requests against each of the eight statuses, 24 cases in all.
TEST_F(PanelServer, StatusOutsideTwoHundredsDecidesWithoutReadingTheBody) {
  serve();
  const struct {
    const char* name;
    Examined send;
  } requests[] = {
      {"ticket", [](const auto& c) { return outcome(mint_ticket(c, "access")); }},
      {"client_session",
       [](const auto& c) { return outcome(exchange_client_session(c, "0123456789abcdef")); }},
      {"refresh", [](const auto& c) { return outcome(refresh_session(c, "refresh")); }},
  };
  // In this table 401 and 403 mean the panel refused the credentials. The rest, client errors such
  // as 400 and 429 included, count as Offline.
  const struct {
    int status;
    ServerFailure expected;
  } statuses[] = {
      {401, ServerFailure::Refused}, {403, ServerFailure::Refused},
      {400, ServerFailure::Offline}, {404, ServerFailure::Offline},
      {429, ServerFailure::Offline}, {500, ServerFailure::Offline},
      {503, ServerFailure::Offline}, {302, ServerFailure::Offline},
  };
  for (const auto& request : requests) {
    for (const auto& status : statuses) {
      SCOPED_TRACE(std::string(request.name) + " " + std::to_string(status.status));
      // The body stops after its first byte until the case is over.
      reply_with({status.status, "", "application/json", HeldBody::Stalled});
      const auto result = request.send(*patient_client_);
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), status.expected);
      // Must be checked before next_case, which opens the gate the body waits for.
      EXPECT_FALSE(held_body_outwaited());
      // One request per case also shows that a failed status is not retried.
      EXPECT_EQ(seen().size(), 1u);
      next_case();
    }
  }
}

// Both the redirect's own body and its target offer a valid ticket, so reading the one or
// following the other would show up as a success. A 307 keeps the method and body, so a client
// that followed it would post again.
TEST_F(PanelServer, RedirectIsNotFollowed) {
  serve();
  CannedReply redirect{307, R"({"ticket":"0123456789abcdef"})"};
  redirect.location = "https://panel.kavro.ir/api/sso/moved";
  reply_on("/api/sso/ticket", redirect);
  reply_on("/api/sso/moved", {200, R"({"ticket":"0123456789abcdef"})"});
  EXPECT_EQ(mint_ticket(*client_, "access").error(), ServerFailure::Offline);
  // An assertion, since front() on an empty vector is undefined.
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen().front().path, "/api/sso/ticket");
}

// There is no result to compare, so the stub's view is the evidence. Even a 200 leaves the body
// unread, unlike the other requests.
TEST_F(PanelServer, LogoutDropsTheReplyUnread) {
  serve();
  for (int status : {200, 401, 500}) {
    SCOPED_TRACE(status);
    reply_with({status, "", "application/json", HeldBody::Stalled});
    send_logout(*patient_client_, "refresh");
    EXPECT_FALSE(held_body_outwaited());
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen().front().path, "/api/auth/logout");
    next_case();
  }
}

}  // namespace
}  // namespace kavro::signin::testing
