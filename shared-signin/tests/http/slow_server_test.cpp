// Servers that take their time: the reply head has 8 s from the send, the body another
// 8 s from the start of its reading. The cases run side by side to keep the suite short.
#include <future>

#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin::testing {
namespace {

using std::chrono::seconds;

TEST_F(PanelServer, SlowHeadIsOfflineAndSlowBodyIsMalformed) {
  CannedReply late_head{200, R"({"ticket":"0123456789abcdef","user":{"id":"u"}})"};
  late_head.hold_head = true;
  reply_on("/api/sso/ticket", late_head);
  reply_on("/head-late", late_head);
  const CannedReply trickle{200, "", "application/json", HeldBody::Trickled};
  reply_on("/api/sso/client-session", trickle);
  reply_on("/body-late", trickle);
  // Each phase stays well inside its own limit while the two together pass 8 s.
  CannedReply in_time{200, R"({"ticket":"0123456789abcdef-in-time"})", "application/json",
                      HeldBody::Paced};
  in_time.head_delay = seconds(5);
  reply_on("/each-phase-in-time", in_time);
  serve();

  auto ticket = std::async(std::launch::async, [] {
    return mint_ticket(*signin_http_client(), "access");
  });
  auto head_late = std::async(std::launch::async, [] {
    return signin_http_client()->post_json("/head-late", "{}").error();
  });
  auto session = std::async(std::launch::async, [] {
    return exchange_client_session(*signin_http_client(), "0123456789abcdef");
  });
  auto body_late = std::async(std::launch::async, [] {
    auto reply = signin_http_client()->post_json("/body-late", "{}");
    return reply ? std::move(*reply).read_body() : kavro::unexpected(BodyFailure::Broken);
  });
  auto each_phase = std::async(std::launch::async, [] {
    auto reply = signin_http_client()->post_json("/each-phase-in-time", "{}");
    return reply ? std::move(*reply).read_body() : kavro::unexpected(BodyFailure::Broken);
  });

  EXPECT_EQ(ticket.get().error(), ServerFailure::Offline);
  EXPECT_EQ(head_late.get(), SendFailure::NoReplyHead);
  EXPECT_EQ(session.get().error(), ServerFailure::Malformed);
  EXPECT_EQ(body_late.get().error(), BodyFailure::TimedOut);
  const auto in_time_body = each_phase.get();
  ASSERT_TRUE(in_time_body.has_value());
  EXPECT_EQ(*in_time_body, in_time.body);
}

}  // namespace
}  // namespace kavro::signin::testing
