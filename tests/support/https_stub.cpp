/*
 * Runs an httplib TLS server whose blocking loop occupies a thread owned by the object. start()
 * binds on the caller's thread, so a port that cannot be had comes back as an error, and only then
 * launches the loop; stop() ends the loop and joins the thread.
 */
#include "kavro/test_support/https_stub.hpp"

#include <chrono>

namespace kavro::test_support {

HttpsStub::HttpsStub(const TestPki& pki)
    : server_(std::make_unique<httplib::SSLServer>(pki.server_cert.c_str(),
                                                   pki.server_key.c_str())) {}

HttpsStub::~HttpsStub() { stop(); }

kavro::expected<void, std::string> HttpsStub::start(const std::string& address, int port) {
  // The constructor cannot return an error, so a bad certificate or key is reported here.
  if (!server_->is_valid()) {
    return kavro::unexpected(std::string("the server certificate or key did not load"));
  }
  if (thread_.joinable()) return kavro::unexpected(std::string("already started"));
  if (!server_->bind_to_port(address.c_str(), port)) {
    return kavro::unexpected("cannot listen on " + address + ":" + std::to_string(port));
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() before the serving loop runs would be lost and leave join() waiting.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

void HttpsStub::stop() {
  // A thread never started or already joined is not joinable.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace kavro::test_support
