// The application's life: set-up, windows, the loop's end, exit requests, posting back.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <thread>

#include "test_app.hpp"

namespace kavro::fw {
namespace {

using testing::bytes_of;
using testing::test_config;
using testing::Watchdog;

constexpr std::string_view kIndex = "<!doctype html><html><body>local</body></html>";

AppConfig config_with_index() { return test_config({{"/index.html", bytes_of(kIndex)}}); }

WindowOptions local_window(std::string label) {
  WindowOptions options;
  options.label = std::move(label);
  options.address = LocalPage{"index.html"};
  options.title = "Test window";
  options.inner_size = {640, 480};
  return options;
}

TEST(ApplicationRun, EndsWithZeroWhenTheLastWindowCloses) {
  std::vector<bool> loads;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    auto window = app.create_window(local_window("main"));
    if (!window) return kavro::unexpected(window.error().text);
    window->on_navigation_completed([&loads, &app](bool success, int) {
      loads.push_back(success);
      // Closed from the loop, not from inside the web view's own signal.
      app.post([&app] { app.window("main")->close(); });
    });
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  EXPECT_EQ(loads, std::vector<bool>{true});
  EXPECT_TRUE((*app)->windows().empty());
}

TEST(ApplicationRun, ReturnsTheCodeOfAnExitRequestedFromAWorker) {
  std::atomic<bool> setup_ran{false};
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    setup_ran = true;
    auto window = app.create_window(local_window("main"));
    if (!window) return kavro::unexpected(window.error().text);
    app.tasks().spawn([&app] { app.request_exit(7); });
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 7);
  EXPECT_TRUE(setup_ran);
}

TEST(ApplicationRun, PostRunsWorkOnTheMainThreadAndBlockingJobsGiveTheirResult) {
  const auto main_id = std::this_thread::get_id();
  std::thread::id worker_id;
  std::thread::id posted_id;
  int blocking_result = 0;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    auto window = app.create_window(local_window("main"));
    if (!window) return kavro::unexpected(window.error().text);
    app.tasks().spawn([&] {
      worker_id = std::this_thread::get_id();
      auto future = app.tasks().run_blocking([] { return 41 + 1; });
      int value = future.get();
      app.post([&, value] {
        posted_id = std::this_thread::get_id();
        blocking_result = value;
        app.request_exit(0);
      });
    });
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  EXPECT_NE(worker_id, main_id);
  EXPECT_EQ(posted_id, main_id);
  EXPECT_EQ(blocking_result, 42);
}

TEST(ApplicationWindows, LabelsAreUniqueAndFoundAgain) {
  std::string duplicate_error;
  std::vector<std::string> labels;
  bool found_second = false;
  bool missing_absent = false;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    if (!app.create_window(local_window("main"))) return kavro::unexpected(std::string("main"));
    if (!app.create_window(local_window("second"))) return kavro::unexpected(std::string("second"));
    auto again = app.create_window(local_window("second"));
    if (!again) duplicate_error = again.error().text;
    for (const auto& window : app.windows()) labels.push_back(window.label());
    found_second = app.window("second").has_value();
    missing_absent = !app.window("third").has_value();
    app.request_exit(0);
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  EXPECT_EQ(duplicate_error, "a window labelled `second` already exists");
  EXPECT_EQ(labels, (std::vector<std::string>{"main", "second"}));
  EXPECT_TRUE(found_second);
  EXPECT_TRUE(missing_absent);
}

TEST(ApplicationWindows, AClosedWindowAnswersEveryOperationWithAnError) {
  std::optional<Window> kept;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    if (!app.create_window(local_window("main"))) return kavro::unexpected(std::string("main"));
    auto second = app.create_window(local_window("second"));
    if (!second) return kavro::unexpected(second.error().text);
    kept = *second;
    if (!kept->close()) return kavro::unexpected(std::string("close failed"));
    app.post([&app] { app.request_exit(0); });
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->label(), "second");
  EXPECT_EQ(kept->show().error().text, "the window is closed");
  EXPECT_EQ(kept->set_title("x").error().text, "the window is closed");
  EXPECT_FALSE(kept->is_maximized());
  EXPECT_EQ(kept->native_web_view(), nullptr);
}

TEST(ApplicationWindows, TheDefaultIconIsFoundByTheToolkitUnderItsName) {
  std::vector<std::uint8_t> icon(16 * 16 * 4, 0x80);
  std::string icon_name;
  bool in_theme = false;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    const char* name = gtk_window_get_default_icon_name();
    icon_name = name ? name : "";
    in_theme = gtk_icon_theme_has_icon(gtk_icon_theme_get_for_display(gdk_display_get_default()),
                                       icon_name.c_str()) != FALSE;
    app.request_exit(0);
    return {};
  });
  AppConfig config = config_with_index();
  config.default_window_icon_rgba16 = icon;
  auto app = builder.build(std::move(config));
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  EXPECT_EQ(icon_name, "fw test");
  EXPECT_TRUE(in_theme);
}

TEST(ApplicationWindows, FocusChangesReachTheWindowsHandler) {
  std::vector<bool> changes;
  ApplicationBuilder builder;
  builder.setup([&](Application& app) -> kavro::expected<void, std::string> {
    auto main = app.create_window(local_window("main"));
    if (!main) return kavro::unexpected(main.error().text);
    main->on_focus_changed([&changes, &app](bool focused) {
      changes.push_back(focused);
      // Gained, lost to a second window, gained back: then the run is over.
      if (changes.size() == 1) {
        app.post([&app] { (void)app.create_window(local_window("second")); });
      } else if (changes.size() == 2) {
        app.post([&app] { (void)app.window("main")->set_focus(); });
      } else {
        app.request_exit(0);
      }
    });
    return {};
  });
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Watchdog watchdog(**app);
  EXPECT_EQ((*app)->run(), 0);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST(ApplicationState, EachTypeIsRegisteredOnce) {
  struct Slot {
    int value;
  };
  ApplicationBuilder builder;
  auto app = builder.build(config_with_index());
  ASSERT_TRUE(app) << app.error();
  Application& application = **app;
  EXPECT_EQ(application.state<Slot>(), nullptr);
  EXPECT_TRUE(application.manage(std::make_shared<Slot>(Slot{1})));
  EXPECT_FALSE(application.manage(std::make_shared<Slot>(Slot{2})));
  ASSERT_NE(application.state<Slot>(), nullptr);
  EXPECT_EQ(application.state<Slot>()->value, 1);
  EXPECT_EQ(application.state<int>(), nullptr);
}

TEST(ApplicationRunDeathTest, AFailedSetupStopsTheProcessWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ApplicationBuilder builder;
        builder.setup([](Application&) -> kavro::expected<void, std::string> {
          return kavro::unexpected(std::string("no start page"));
        });
        auto app = builder.build(config_with_index());
        if (app) (*app)->run();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "set-up step: no start page");
}

}  // namespace
}  // namespace kavro::fw
