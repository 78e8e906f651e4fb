#pragma once
// A test application with real windows under Xvfb.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "kavro/fw/application.hpp"

namespace kavro::shell::testing {

// A server on a free loopback port, serving from the moment it is made.
class Server {
 public:
  explicit Server(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    // Without keep-alive, stopping does not wait for the web view's idle connections.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }
  ~Server() {
    server_->stop();
    thread_.join();
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  httplib::Server& routes() { return *server_; }
  std::string base() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
};

// An HTML document that runs `script`.
inline std::string page(const std::string& script) {
  return "<!doctype html><meta charset=\"utf-8\"><body><script>" + script + "</script></body>";
}

// Runs an application with `setup` and `handler` until a handler asks it to exit; after
// a minute it is ended with 124, so that a broken case fails instead of hanging.
int run_window_app(fw::ApplicationBuilder::Setup setup, fw::CommandHandler handler);

}  // namespace kavro::shell::testing
