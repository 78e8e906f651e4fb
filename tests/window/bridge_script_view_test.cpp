// The bridge script on a real web view, where the test answers the speech commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "init_script.hpp"
#include "kavro/embedded.hpp"
#include "window_app.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_bridge();
}

namespace kavro::shell {
namespace {

using fw::Json;

// The script twice in one document: its install guards leave the second run without
// effect, so one ping gets one pong and a landing on the launcher bounces once.
TEST(BridgeScriptView, ASecondRunInTheSameDocumentChangesNothing) {
  testing::Server server(std::make_unique<httplib::Server>());
  server.routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page(""), "text/html");
  });
  server.routes().Get("/app/panel", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(testing::page(R"(
      const pongs = [];
      window.addEventListener('message', e => { if (e.data && e.data.type === 'kavro.tts.pong') pongs.push(e.origin); });
      window.postMessage({type: 'kavro.tts.ping'}, '*');
      setTimeout(() => window.__SHELL__.invoke('report', {
        pongs, record: JSON.parse(sessionStorage.getItem('kavro.scope.bounce')).n}), 1000);
    )"),
                    "text/html");
  });
  const std::string start = "http://" + server.base() + "/app/panel";
  const std::string bridge(embedded_files_bridge().front().text());
  int probes = 0;
  Json report;
  const int code = testing::run_window_app(
      [&](fw::Application& app) -> kavro::expected<void, std::string> {
        fw::WindowOptions options;
        options.label = "main";
        options.address = *url::parse("http://" + server.base() + "/");
        options.init_script = main_window_init_script(start, "", bridge + bridge);
        auto window = app.create_window(std::move(options));
        if (!window) return kavro::unexpected(window.error().text);
        return {};
      },
      [&](fw::CommandCall&& call) {
        if (call.name() == "tts_available") {
          ++probes;
          call.resolve(true);
          return true;
        }
        if (call.name() != "report") return false;
        report = *call.args().raw();
        call.resolve(nullptr);
        call.app().request_exit(0);
        return true;
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(report["pongs"], Json({"http://" + server.base()}));
  EXPECT_EQ(report["record"], 1);
  EXPECT_EQ(probes, 1);
}

}  // namespace
}  // namespace kavro::shell
