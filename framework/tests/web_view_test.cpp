// Web-view behaviour seen from real pages: frames, failed loads, clearing browsing data.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "kavro/test_support/closed_port.hpp"
#include "kavro/test_support/test_pki.hpp"
#include "test_app.hpp"
#include "test_pages.hpp"

namespace kavro::fw {
namespace {

using testing::page_text;
using testing::run_app;

constexpr char kInitScript[] = "window.__INIT_SAW_SHELL__ = typeof window.__SHELL__;\n";

WindowOptions page_window(std::string page, std::string init) {
  WindowOptions options;
  options.label = "main";
  options.address = LocalPage{std::move(page)};
  options.title = "Web view test";
  options.init_script = std::move(init);
  return options;
}


// A plain HTTP server on loopback serving two pages of the asset table.
class PageServer {
 public:
  PageServer() {
    // Without keep-alive, stopping does not wait for the web view's idle connections.
    server_.set_keep_alive_max_count(1);
    server_.Get("/top.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(page_text("/frame_top.html"), "text/html");
    });
    server_.Get("/frame.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(page_text("/frame_inner.html"), "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket already listens, so connections wait in its backlog until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PageServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(WebViewFrames, AFrameOfAnotherOriginGetsNoPageObjectAndNoRights) {
  PageServer server;
  PageServer frame_server;
  Json report;
  std::multiset<std::string> echoes;
  int code = run_app(
      [&](Application& app) -> kavro::expected<void, std::string> {
        std::string init = std::string(kInitScript) + "window.__TEST_PORT__ = " + std::to_string(server.port()) +
                           ";\nwindow.__FRAME_PORT__ = " + std::to_string(frame_server.port()) + ";\n";
        auto window = app.create_window(page_window("goto_top.html", init));
        if (!window) return kavro::unexpected(window.error().text);
        return {};
      },
      [&](CommandCall&& call) -> bool {
        if (call.name() == "echo") {
          if (auto text = call.args().get<std::string>("text")) echoes.insert(*text);
          call.resolve(nullptr);
          return true;
        }
        if (call.name() == "report") {
          report = *call.args().raw();
          call.resolve(nullptr);
          call.app().request_exit(0);
          return true;
        }
        return false;
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(report.value("top_has_shell", ""), "object");
  const Json& frame = report["frame"];
  EXPECT_EQ(frame.value("shell", ""), "undefined");
  EXPECT_EQ(frame.value("init", ""), "undefined");
  EXPECT_EQ(frame.value("parent_shell", ""), "blocked");
  EXPECT_EQ(frame.value("channel", ""), "function");
  EXPECT_EQ(frame.value("call", ""), "pending");
  EXPECT_TRUE(echoes.empty());
}

TEST(WebViewLoadFailure, TheHandlerGetsTheStatusAndItsPageReplacesTheErrorPage) {
  const int port = test_support::closed_port();
  const std::string failing = "http://127.0.0.1:" + std::to_string(port) + "/gone";
  std::vector<Window::LoadFailure> failures;
  std::vector<std::pair<bool, int>> completions;
  std::string shown_at;
  int code = run_app(
      [&](Application& app) -> kavro::expected<void, std::string> {
        std::string init = "window.__CLOSED_PORT__ = " + std::to_string(port) + ";\n";
        auto window = app.create_window(page_window("offline_start.html", init));
        if (!window) return kavro::unexpected(window.error().text);
        window->on_navigation_completed([&](bool success, int status) { completions.emplace_back(success, status); });
        window->set_load_failed_handler([&app, &failures](const Window::LoadFailure& failure) {
          failures.push_back(failure);
          auto main = app.window("main");
          main->load_html("<!doctype html><script>window.__SHELL__.invoke('shown', {href: location.href});</script>",
                          failure.failing_uri);
          return true;
        });
        return {};
      },
      [&](CommandCall&& call) -> bool {
        if (call.name() != "shown") return false;
        shown_at = call.args().get<std::string>("href").value_or("");
        call.resolve(nullptr);
        call.app().request_exit(0);
        return true;
      });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].failing_uri, failing);
  EXPECT_EQ(failures[0].web_error_status, 12);
  EXPECT_EQ(shown_at, failing);
  ASSERT_GE(completions.size(), 2U);
  EXPECT_EQ(completions[0], std::make_pair(true, 0));
  EXPECT_EQ(completions[1], std::make_pair(false, 12));
}

// A page behind an untrusted certificate: the load fails with the certificate's status.
int certificate_failure_status(const std::string& cert_name, const std::string& host) {
  auto dir = std::filesystem::temp_directory_path() / ("fw-tls-" + std::to_string(getpid()) + "-" + cert_name);
  auto pki = kavro::test_support::make_test_pki(dir, {cert_name});
  if (!pki) {
    ADD_FAILURE() << pki.error();
    return -1;
  }
  httplib::SSLServer server(pki->server_cert.c_str(), pki->server_key.c_str());
  server.set_keep_alive_max_count(1);
  server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&server] { server.listen_after_bind(); });
  std::vector<int> statuses;
  int code = run_app(
      [&](Application& app) -> kavro::expected<void, std::string> {
        std::string url = "https://" + host + ":" + std::to_string(port) + "/";
        auto window = app.create_window(page_window("goto_tls.html", "window.__TLS_URL__ = '" + url + "';\n"));
        if (!window) return kavro::unexpected(window.error().text);
        window->set_load_failed_handler([&statuses, &app](const Window::LoadFailure& failure) {
          statuses.push_back(failure.web_error_status);
          app.request_exit(0);
          return true;
        });
        return {};
      },
      [](CommandCall&&) { return false; });
  server.stop();
  thread.join();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 0);
  return statuses.size() == 1 ? statuses[0] : -2;
}

TEST(WebViewLoadFailure, CertificateErrorsGiveCertificateStatuses) {
  EXPECT_EQ(certificate_failure_status("kavro-test.invalid", "127.0.0.1"), 1);  // wrong name
  EXPECT_EQ(certificate_failure_status("localhost", "localhost"), 5);           // unknown issuer
}

TEST(WebViewBrowsingData, ClearingRemovesStorageBeforeTheNextPageLoads) {
  constexpr char kCheck[] =
      "<!doctype html><script>window.__SHELL__.invoke('check', {value: localStorage.getItem('kept')});</script>";
  const std::string base = "kavro-local://app/check.html";
  std::vector<Json> values;
  int code = run_app(
      [&](Application& app) -> kavro::expected<void, std::string> {
        auto window = app.create_window(page_window("storage.html", ""));
        if (!window) return kavro::unexpected(window.error().text);
        return {};
      },
      [&](CommandCall&& call) -> bool {
        auto window = call.window();
        if (!window) return false;
        if (call.name() == "stored") {
          call.resolve(nullptr);
          window->load_html(kCheck, base);
          return true;
        }
        if (call.name() != "check") return false;
        values.push_back((*call.args().raw())["value"]);
        call.resolve(nullptr);
        if (values.size() == 1) {
          window->clear_all_browsing_data();
          window->load_html(kCheck, base);
        } else {
          call.app().request_exit(0);
        }
        return true;
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(values, (std::vector<Json>{"yes", nullptr}));
}

}  // namespace
}  // namespace kavro::fw
