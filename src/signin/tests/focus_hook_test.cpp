// The focus hook on a real window under Xvfb, without the watcher thread: a gained focus
// acts on a newer sign-out marker, a lost focus does nothing, and a marker is acted on once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kavro/signin/last_seen_signed_out_at.hpp"
#include "signout_watcher.hpp"
#include "test_app.hpp"

namespace kavro::shell {
namespace {

using fw::testing::bytes_of;

constexpr std::string_view kPage = "<!DOCTYPE html><title>t</title><p>page</p>";

fw::WindowOptions window_named(std::string label) {
  fw::WindowOptions options;
  options.label = std::move(label);
  options.address = fw::LocalPage{"index.html"};
  options.title = "Focus test";
  options.inner_size = {640, 480};
  return options;
}

TEST(FocusHook, AGainedFocusActsOnANewerMarkerOnce) {
  char pattern[] = "/tmp/kavro-focus-hook-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  ASSERT_EQ(::setenv("KAVRO_SIGNIN_DIR", dir.c_str(), 1), 0);
  const std::string start = "kavro-local://app/start.html";

  std::vector<std::string> steps;
  fw::ApplicationBuilder builder;
  builder.setup([&](fw::Application& app) -> kavro::expected<void, std::string> {
    auto main = app.create_window(window_named("main"));
    if (!main) return kavro::unexpected(main.error().text);
    install_focus_hook(app, *main, start);
    // Runs after the hook on every change.
    main->on_focus_changed([&](bool focused) {
      const auto seen = signin::load_last_seen_signed_out_at();
      steps.push_back(std::string(focused ? "gained " : "lost ") + std::to_string(seen));
      if (steps.size() == 1) {
        // A sign-out elsewhere, then the focus goes to another window and comes back.
        std::ofstream(dir / "signed-out-at") << "5\n";
        app.post([&app] { (void)app.create_window(window_named("second")); });
      } else if (steps.size() == 2) {
        app.post([&app] { (void)app.window("main")->set_focus(); });
      } else if (steps.size() == 5) {
        // Lost to the second window once the start page was there, then gained again.
        app.post([&app] { (void)app.window("main")->set_focus(); });
      } else if (steps.size() == 6) {
        app.post([&app] { app.request_exit(0); });
      }
    });
    // Only the start page's load counts; the first page's may end either side of the
    // first focus, or be cut short by the start page.
    main->on_navigation_completed([&](bool success, int) {
      auto at = app.window("main")->current_url();
      if (!success || !at || at->path() != "/start.html") return;
      steps.push_back("loaded /start.html");
      // The same marker again on the next gain: nothing more to do.
      app.post([&app] { (void)app.window("second")->set_focus(); });
    });
    return {};
  });
  auto app = builder.build(fw::testing::test_config(
      {{"/index.html", bytes_of(kPage)}, {"/start.html", bytes_of(kPage)}}));
  ASSERT_TRUE(app) << app.error();
  {
    fw::testing::Watchdog watchdog(**app);
    EXPECT_EQ((*app)->run(), 0);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(steps, (std::vector<std::string>{"gained 0", "lost 0", "gained 5",
                                             "loaded /start.html", "lost 5", "gained 5"}));
}

}  // namespace
}  // namespace kavro::shell
