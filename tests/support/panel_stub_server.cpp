// A stand-in panel server as a program of its own, for clients that cannot link the test
// support (the Windows build under wine). Inside run-in-sandbox it serves 127.0.0.1:443,
// prints "ready" once it listens, logs each request's path and body to LOG, and ends
// when its standard input closes.
//
// The ticket request's bearer token picks the answer:
//   echo-wire     200, the ticket holds what arrived: user agent, content type,
//                 authorization, body and cookie, joined by "|"
//   status-NNN    status NNN with a valid ticket reply
//   slow-head     the reply head after 10 s
//   trickle-body  the head at once, then one byte every 250 ms for 12 s
//   big-body      200 with a 2 MiB body
//   anything else 200 with a valid ticket reply
// With KAVRO_STUB_UNTRUSTED=1 it serves a certificate of a CA made for it alone, which no
// client trusts.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "kavro/config/hosts.hpp"
#include "kavro/platform/env.hpp"
#include "kavro/platform/files.hpp"
#include "kavro/test_support/https_stub.hpp"
#include "kavro/test_support/test_pki.hpp"

namespace {

constexpr const char* kTicketReply = "{\"ticket\":\"0123456789abcdef\"}";

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

void answer_ticket(const httplib::Request& request, httplib::Response& response) {
  const std::string auth = request.get_header_value("Authorization");
  const std::string token = auth.starts_with("Bearer ") ? auth.substr(7) : auth;
  if (token == "echo-wire") {
    const std::string wire = request.get_header_value("User-Agent") + "|" +
                             request.get_header_value("Content-Type") + "|" + auth + "|" +
                             request.body + "|" + request.get_header_value("Cookie");
    response.set_content("{\"ticket\":" + json_string(wire) + "}", "application/json");
  } else if (token.starts_with("status-")) {
    response.status = std::stoi(token.substr(7));
    response.set_content(kTicketReply, "application/json");
  } else if (token == "slow-head") {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    response.set_content(kTicketReply, "application/json");
  } else if (token == "trickle-body") {
    response.set_chunked_content_provider("application/json", [](std::size_t offset,
                                                                 httplib::DataSink& sink) {
      if (offset >= 48) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      return sink.write(" ", 1);
    });
  } else if (token == "big-body") {
    response.set_content("{\"ticket\":\"" + std::string(2 << 20, 'x') + "\"}", "application/json");
  } else {
    response.set_content(kTicketReply, "application/json");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: panel_stub_server LOG\n";
    return 2;
  }
  auto pki = kavro::test_support::sandbox_pki();
  const bool untrusted = kavro::platform::env_get("KAVRO_STUB_UNTRUSTED") == "1";
  const auto own_pki =
      kavro::platform::temp_dir() / ("kavro-untrusted-pki-" + std::to_string(::getpid()));
  if (untrusted) {
    pki = kavro::test_support::make_test_pki(own_pki, {std::string(kavro::config::kPanelHost)});
  }
  if (!pki) {
    std::cerr << pki.error() << "\n";
    return 1;
  }
  std::ofstream log(argv[1], std::ios::app);
  std::mutex log_mutex;
  kavro::test_support::HttpsStub stub(*pki);
  stub.server().Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(log_mutex);
      log << request.path << " " << request.body << std::endl;
    }
    if (request.path == "/api/sso/ticket") {
      answer_ticket(request, response);
    } else {
      response.set_content("{}", "application/json");
    }
  });
  if (auto started = stub.start("127.0.0.1", 443); !started) {
    std::cerr << started.error() << "\n";
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  stub.stop();
  if (untrusted) std::filesystem::remove_all(own_pki);
  return 0;
}
