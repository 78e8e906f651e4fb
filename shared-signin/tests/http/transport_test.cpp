// No reply at all: nobody listening, or a server that cannot prove it is the panel.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "kavro/platform/env.hpp"
#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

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

// A listener that takes connections into its queue but never answers the TLS greeting.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    const int reuse = 1;
    // Connections of earlier tests may linger on the port; the test server reuses it the
    // same way.
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(443);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 16) == 0;
  }
  ~SilentListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

TEST_F(PanelServer, ConnectionThatIsNotMadeInTimeIsATransportFailure) {
  SilentListener listener;
  ASSERT_TRUE(listener.listening());
  // The TLS handshake belongs to the connection, so its 4 s limit ends the wait long
  // before the 8 s for the reply head would.
  const auto reply = client_->post_json("/api/sso/ticket", "{}");
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), SendFailure::Transport);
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
