// The offline page on a real web view under Xvfb: which failed loads bring it, and what
// it shows. The window is a test application's; the code under test is the shell's.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "kavro/fw/application.hpp"
#include "kavro/test_support/closed_port.hpp"
#include "kavro/test_support/process_table.hpp"
#include "kavro/test_support/test_pki.hpp"
#include "offline_page_view.hpp"
#include "window_app.hpp"

namespace kavro::shell {
namespace {

using fw::Json;

// Every document reports what it is; the offline page reports what it shows.
constexpr char kReporter[] = R"(
document.addEventListener('DOMContentLoaded', () => {
  const shell = window.__SHELL__;
  if (!document.getElementById('r')) {
    shell.invoke('report', {page: location.pathname});
    return;
  }
  shell.invoke('report', {title: document.title, heading: document.querySelector('h1').textContent,
                          detail: document.querySelector('small').textContent, retry: window.retry,
                          href: location.href});
});
)";

const std::string kTitle = "Tamsel & <Roster> \"{{detail}}\" 'x'";
const std::string kRetry = "https://panel.kavro.ir/app/tamsel?a=\"b\\c\"</script><!--\xe2\x80\xa8\xd8\xaa";

// Runs the application with the offline page on its main window until `done` says so
// (or a minute has passed); the reports of its documents, in order.
std::vector<Json> reports_of(const std::string& start, const std::function<bool(const std::vector<Json>&)>& done,
                             std::function<void()> on_first_report = {}) {
  std::vector<Json> reports;
  const int code = testing::run_window_app(
      [&](fw::Application& app) -> kavro::expected<void, std::string> {
        fw::WindowOptions options;
        options.label = "main";
        auto url = url::parse(start);
        if (!url) return kavro::unexpected(url.error());
        options.address = *url;
        options.init_script = kReporter;
        auto window = app.create_window(std::move(options));
        if (!window) return kavro::unexpected(window.error().text);
        prepare_main_webview(app, *window, OfflinePageText{kTitle, kRetry});
        return {};
      },
      [&](fw::CommandCall&& call) {
        if (call.name() != "report") return false;
        reports.push_back(*call.args().raw());
        call.resolve(nullptr);
        if (reports.size() == 1 && on_first_report) on_first_report();
        if (done(reports)) call.app().request_exit(0);
        return true;
      });
  EXPECT_EQ(code, 0);
  return reports;
}

bool offline_shown(const std::vector<Json>& reports) {
  return !reports.empty() && reports.back().contains("detail");
}

std::string detail(int status) { return "\xda\xa9\xd8\xaf\xd9\x90 \xd8\xae\xd8\xb7\xd8\xa7 \xc2\xb7 error " + std::to_string(status); }

TEST(OfflinePageView, FailedTopLevelLoadsShowThePageWithTheirStatus) {
  const auto pki = test_support::sandbox_pki();
  ASSERT_TRUE(pki) << pki.error();
  // The sandbox's certificate names the maker's hosts, not 127.0.0.1.
  testing::Server tls(std::make_unique<httplib::SSLServer>(pki->server_cert.c_str(), pki->server_key.c_str()));
  const struct {
    std::string address;
    int status;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(test_support::closed_port()) + "/", 12},
      {"https://nowhere.invalid/", 13},
      {"https://" + tls.base() + "/", 1},
  };
  for (const auto& c : cases) {
    const auto reports = reports_of(c.address, offline_shown);
    ASSERT_TRUE(offline_shown(reports)) << c.address;
    const Json& shown = reports.back();
    EXPECT_EQ(shown["detail"], detail(c.status)) << c.address;
    EXPECT_EQ(shown["title"], kTitle) << c.address;
    EXPECT_EQ(shown["heading"], kTitle) << c.address;
    EXPECT_EQ(shown["retry"], kRetry) << c.address;
  }
}

// A load overtaken by a newer one, a failed frame, a download and an address the engine
// cannot show (mailto:) each leave the page
// where it is: the page that started them reports again three seconds later.
TEST(OfflinePageView, CancelledLoadsFramesDownloadsAndOtherSchemesDoNotShowIt) {
  const int closed = test_support::closed_port();
  testing::Server server(std::make_unique<httplib::Server>());
  server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    res.set_content(testing::page(""), "text/html");
  });
  server.routes().Get("/download", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"x.bin\"");
    res.set_content("bytes", "application/octet-stream");
  });
  server.routes().Get("/overtaken", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page("if (!sessionStorage.getItem('went')) {"
                         "  sessionStorage.setItem('went', '1');"
                         "  location.href = '/slow';"
                         "  setTimeout(() => { location.href = '/next'; }, 300);"
                         "}"),
                    "text/html");
  });
  server.routes().Get("/next", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page(""), "text/html");
  });
  server.routes().Get("/framed", [closed](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page("const f = document.createElement('iframe');"
                         "f.src = 'http://127.0.0.1:" + std::to_string(closed) + "/';"
                         "document.body.appendChild(f);"
                         "setTimeout(() => window.__SHELL__.invoke('report', {still: 'framed'}), 3000);"),
                    "text/html");
  });
  server.routes().Get("/mail", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page("setTimeout(() => { location.href = 'mailto:someone@example.com'; }, 100);"
                         "setTimeout(() => window.__SHELL__.invoke('report', {still: 'mail'}), 3000);"),
                    "text/html");
  });
  server.routes().Get("/downloads", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page("setTimeout(() => { location.href = '/download'; }, 100);"
                         "setTimeout(() => window.__SHELL__.invoke('report', {still: 'downloads'}), 3000);"),
                    "text/html");
  });
  const std::string base = "http://" + server.base();
  {
    const auto reports = reports_of(base + "/overtaken", [](const std::vector<Json>& r) {
      return offline_shown(r) || (!r.empty() && r.back().value("page", "") == "/next");
    });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Json({{"page", "/next"}}));
  }
  for (const char* start : {"/framed", "/downloads", "/mail"}) {
    const auto reports = reports_of(base + start, [](const std::vector<Json>& r) {
      return offline_shown(r) || (!r.empty() && r.back().contains("still"));
    });
    ASSERT_FALSE(reports.empty()) << start;
    EXPECT_TRUE(reports.back().contains("still")) << start << ": " << reports.back().dump();
  }
}

TEST(OfflinePageView, AnEndedPageProcessShowsThePageWithTheUnknownStatus) {
  testing::Server server(std::make_unique<httplib::Server>());
  server.routes().Get("/panel", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page(""), "text/html");
  });
  const auto reports = reports_of("http://" + server.base() + "/panel", offline_shown, [] {
    for (pid_t pid : test_support::web_processes_of(::getpid())) ::kill(pid, SIGKILL);
  });
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(reports[0], Json({{"page", "/panel"}}));
  EXPECT_EQ(reports[1]["detail"], detail(0));
  EXPECT_EQ(reports[1]["retry"], kRetry);
}

}  // namespace
}  // namespace kavro::shell
