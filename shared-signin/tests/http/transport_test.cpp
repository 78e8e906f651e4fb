// No reply at all: nobody listening, or a server that cannot prove it is the panel.
#include <filesystem>

#include "kavro/platform/env.hpp"
#include "net/sso_requests.hpp"
#include "panel_stub.hpp"

namespace kavro::signin::testing {
namespace {

void expect_every_request_offline(const SigninHttpClient& client) {
  EXPECT_EQ(mint_ticket(client, "access").error(), ServerFailure::Offline);
  EXPECT_EQ(exchange_client_session(client, "0123456789abcdef").error(), ServerFailure::Offline);
  EXPECT_EQ(refresh_session(client, "refresh").error(), ServerFailure::Offline);
  send_logout(client, "refresh");
  EXPECT_EQ(client.post_json("/api/auth/refresh", "{}").error(), SendFailure::Transport);
}

TEST_F(PanelServer, StoppedServerRefusesTheConnection) {
  reply_with({200, R"({"ticket":"0123456789abcdef"})"});
  serve();
  ASSERT_TRUE(mint_ticket(*client_, "access").has_value());
  stop_serving();
  expect_every_request_offline(*client_);
}

TEST_F(PanelServer, CertificateFromAnUntrustedAuthorityFails) {
  const auto dir = kavro::platform::temp_dir() / "kavro-untrusted-pki";
  std::filesystem::remove_all(dir);
  const auto untrusted = kavro::test_support::make_test_pki(dir, {"panel.kavro.ir"});
  ASSERT_TRUE(untrusted.has_value()) << untrusted.error();
  reply_with({200, R"({"ticket":"0123456789abcdef"})"});
  serve_with(*untrusted);
  expect_every_request_offline(*client_);
  EXPECT_TRUE(seen().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavro::signin::testing
