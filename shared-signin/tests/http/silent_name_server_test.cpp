// A name server that never answers: the request must fail at its own time limit, not
// when the resolver gives up. Runs in a process of its own, since it mounts over the
// sandbox's host and resolver files.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin::testing {
namespace {

using namespace std::chrono_literals;

class SilentNameServer : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kavro-silent-dns-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The panel host is no longer a file entry: its name goes to the name server, which
    // the resolver would wait for far longer than any of the client's limits.
    bind_over("/etc/hosts", "127.0.0.1 localhost\n");
    bind_over("/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n");
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket_, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Queries arrive and are never read, let alone answered.
    ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override {
    if (socket_ >= 0) ::close(socket_);
    for (const char* target : {"/etc/resolv.conf", "/etc/hosts"}) ::umount2(target, MNT_DETACH);
    std::filesystem::remove_all(folder_);
  }

  void bind_over(const char* target, const std::string& content) {
    const auto source = folder_ / std::filesystem::path(target).filename();
    std::ofstream(source) << content;
    ASSERT_EQ(::mount(source.c_str(), target, nullptr, MS_BIND, nullptr), 0) << target;
  }

  // Seconds that one ticket request took; it must fail as Offline.
  static double seconds_of_failed_request(const SigninHttpClient& client) {
    const auto started = std::chrono::steady_clock::now();
    auto ticket = mint_ticket(client, "access");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(ticket.has_value());
    if (!ticket) {
      EXPECT_EQ(ticket.error(), ServerFailure::Offline);
    }
    return took.count();
  }

  std::filesystem::path folder_;
  int socket_ = -1;
};

TEST_F(SilentNameServer, EndsAtTheConnectLimit) {
  const double took = seconds_of_failed_request(*signin_http_client());
  EXPECT_GE(took, 3.9);
  EXPECT_LT(took, 6.0);
}

TEST_F(SilentNameServer, EndsAtTheReplyHeadLimitWithoutAConnectLimit) {
  const SigninHttpClient client(ClientSettings{"KavroDesktop-Signin/0.1.0", 0ms, 8s, 8s});
  const double took = seconds_of_failed_request(client);
  EXPECT_GE(took, 7.9);
  EXPECT_LT(took, 10.0);
}

}  // namespace
}  // namespace kavro::signin::testing
