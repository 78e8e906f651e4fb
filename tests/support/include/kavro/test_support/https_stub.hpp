#pragma once
// A real HTTPS server for tests, serving on its own thread until it is destroyed.
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "kavro/base/expected.hpp"
#include "kavro/test_support/test_pki.hpp"

namespace kavro::test_support {

class HttpsStub {
 public:
  explicit HttpsStub(const TestPki& pki);
  ~HttpsStub();
  HttpsStub(const HttpsStub&) = delete;
  HttpsStub& operator=(const HttpsStub&) = delete;

  // Register handlers here before start().
  httplib::SSLServer& server() { return *server_; }

  // Binds and listens before returning, so a client may connect at once; serving goes on
  // on a thread of its own. Inside run-in-sandbox: start("127.0.0.1", 443).
  kavro::expected<void, std::string> start(const std::string& address, int port);

  // Stops serving and waits for running handlers; safe to call twice.
  void stop();

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
};

}  // namespace kavro::test_support
