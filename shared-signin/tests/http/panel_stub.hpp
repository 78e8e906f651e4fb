#pragma once
// A stand-in panel server on 127.0.0.1:443 inside the sandbox, where panel.kavro.ir
// resolves to it and its CA is trusted. It records every request it receives and answers
// with the reply the test set last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kavro/test_support/gate.hpp"
#include "kavro/test_support/https_stub.hpp"
#include "kavro/test_support/test_pki.hpp"
#include "requests/server_failure.hpp"
#include "requests/signin_http_client.hpp"

namespace kavro::signin {

// Readable names in test failure messages.
void PrintTo(ServerFailure failure, std::ostream* out);
void PrintTo(SendFailure failure, std::ostream* out);
void PrintTo(BodyFailure failure, std::ostream* out);

}  // namespace kavro::signin

namespace kavro::signin::testing {

struct SeenRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string, httplib::detail::ci> headers;
  std::string body;

  // The value of a header sent once; empty when it is absent or repeated.
  std::string header(const std::string& name) const;
  // The names of the headers on the wire, lower case, without the server's own
  // pseudo-headers for the peer address.
  std::vector<std::string> header_names() const;
};

// How a reply's body is sent.
enum class HeldBody {
  None,     // whole, at once, with its length
  Chunked,  // whole, at once, in chunked form without a length
  Stalled,  // the head and one byte go out, then the body waits for the release gate
  Trickled, // the head goes out, then one byte every 200 ms until the release gate opens
  Paced,    // the body goes out in five pieces one second apart
};

struct CannedReply {
  CannedReply() = default;
  CannedReply(int status_code, std::string body_text,
              std::string type = "application/json", HeldBody how = HeldBody::None)
      : status(status_code), body(std::move(body_text)), content_type(std::move(type)),
        held(how) {}

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  HeldBody held = HeldBody::None;
  // The head itself waits for the release gate.
  bool hold_head = false;
  // Sent as the Location header when not empty.
  std::string location;
  // The head waits this long before it goes out.
  std::chrono::milliseconds head_delay{0};
};

class PanelServer : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts serving; handlers answer every path with the current reply.
  void serve();
  // Starts a server with another PKI on the same address.
  void serve_with(const kavro::test_support::TestPki& pki);
  void stop_serving() { stub_->stop(); }

  // The reply to every path without a reply of its own.
  void reply_with(CannedReply reply);
  void reply_on(const std::string& path, CannedReply reply);

  std::vector<SeenRequest> seen() const;
  // True when a held body was still waiting for the release gate at the end of its
  // wait limit, that is, a client kept the connection waiting for it.
  bool held_body_outwaited() const { return held_body_outwaited_.load(); }
  // Opens the gate that held heads and bodies wait for.
  void release();
  // Releases what is held and arms a fresh gate for the next case of a table.
  void next_case();

  std::shared_ptr<SigninHttpClient> client_ = signin_http_client();
  // Waits much longer for a body than the stub holds one, so reading a body that should
  // stay unread shows as an outwaited hold instead of a client time-out.
  std::shared_ptr<SigninHttpClient> patient_client_ = std::make_shared<SigninHttpClient>(
      ClientSettings{"KavroDesktop-Signin/0.1.0", std::chrono::seconds(4),
                     std::chrono::seconds(8), std::chrono::seconds(60)});

 private:
  void install_handlers(kavro::test_support::HttpsStub& stub);
  void answer(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<kavro::test_support::HttpsStub> stub_;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  CannedReply reply_;
  std::map<std::string, CannedReply> path_replies_;
  std::atomic<bool> held_body_outwaited_{false};
  std::shared_ptr<kavro::test_support::Gate> release_ =
      std::make_shared<kavro::test_support::Gate>();
};

}  // namespace kavro::signin::testing
