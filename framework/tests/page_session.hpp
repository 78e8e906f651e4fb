#pragma once
// A fixture for web-view tests: a real application with one window "main", driven step by
// step. Every step turns the main loop until it is done or its deadline passes, so a case
// reads as load, run, compare.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/fw/application.hpp"

namespace kavro::fw::testing {

using namespace std::chrono_literals;

class PageSession {
 public:
  using Body = std::function<void(PageSession&)>;

  // Runs `body` inside the application's set-up step, with the window "main" open on an
  // empty page, then ends the application. The exit code of the run (0 when it ended by
  // itself); a watchdog ends a run that hangs.
  static int run(Body body, CommandHandler handler, std::vector<EmbeddedAsset> assets);

  Application& app() { return app_; }
  Window& window() { return window_; }

  // Navigates and waits for the load to finish; the load's outcome as a text.
  kavro::expected<void, std::string> load(const Address& address, std::chrono::milliseconds limit = 30s);
  // Runs `body` as an async function in the top document; its awaited value as JSON.
  kavro::expected<Json, std::string> eval(const std::string& body, std::chrono::milliseconds limit = 30s);
  // Calls `command` through the page object: {"ok": value} or {"err": text}.
  kavro::expected<Json, std::string> invoke(const std::string& command, const Json& args,
                                            std::chrono::milliseconds limit = 30s);
  // Turns the main loop until `done` holds; false when `limit` passed first.
  bool turn_until(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Turns the main loop for `span`.
  void turn_for(std::chrono::milliseconds span);

 private:
  PageSession(Application& app, Window window);

  Application& app_;
  Window window_;
  int loads_done_ = 0;
  std::vector<std::string> load_errors_;
};

}  // namespace kavro::fw::testing
