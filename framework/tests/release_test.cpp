// What pages hold goes with their window: images and menus made in 1,000 windows, each
// closed in turn, leave the process no larger.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_app.hpp"
#include "test_pages.hpp"

namespace kavro::fw {
namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

// A picture that is small as a file and 4 MiB as pixels, so each kept copy shows.
std::filesystem::path write_large_png() {
  auto path = std::filesystem::temp_directory_path() / ("fw-release-" + std::to_string(getpid()) + ".png");
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 1024, 1024);
  gdk_pixbuf_fill(pixbuf, 0x336699ff);
  EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
  g_object_unref(pixbuf);
  return path;
}

WindowOptions round_window(const std::filesystem::path& image, int round) {
  WindowOptions options;
  options.label = "round-" + std::to_string(round);
  options.address = LocalPage{"hold_objects.html"};
  options.title = "Round";
  options.inner_size = {320, 240};
  options.init_script = "window.__IMAGE_PATH__ = " + Json(image.string()).dump() + ";";
  return options;
}

TEST(FacilityRelease, ImagesAndMenusGoWithTheirWindowOver1000Rounds) {
  constexpr int kRounds = 1000;
  constexpr int kWarmUp = 50;
  constexpr int kAtOnce = 8;  // windows open at the same time, so the rounds overlap
  const auto image = write_large_png();
  int opened = 0;
  int rounds = 0;
  long before = -1, after = -1;
  std::string failure;
  ApplicationBuilder builder;
  builder
      .setup([&](Application& app) -> kavro::expected<void, std::string> {
        // Keeps the run alive between one round's window and the next.
        WindowOptions keeper;
        keeper.label = "keeper";
        keeper.address = LocalPage{"storage.html"};
        keeper.visible = false;
        if (auto made = app.create_window(std::move(keeper)); !made) return kavro::unexpected(made.error().text);
        for (; opened < kAtOnce; ++opened) {
          if (auto made = app.create_window(round_window(image, opened)); !made) {
            return kavro::unexpected(made.error().text);
          }
        }
        return {};
      })
      .command_handler([&](CommandCall&& call) -> bool {
        if (call.name() != "round_done") return false;
        std::string label = call.window() ? call.window()->label() : std::string();
        call.resolve(nullptr);
        Application& app = call.app();
        app.post([&, label] {
          if (auto window = app.window(label)) (void)window->close();
          ++rounds;
          if (rounds == kWarmUp) before = resident_kib();
          if (rounds == kRounds) {
            after = resident_kib();
            app.request_exit(0);
            return;
          }
          if (opened == kRounds) return;
          if (auto next = app.create_window(round_window(image, opened++)); !next) {
            failure = next.error().text;
            app.request_exit(1);
          }
        });
        return true;
      });
  AppConfig config = testing::test_config(testing::test_pages());
  config.check_permission = [](std::string_view, const Caller& caller) {
    return caller.window_label.starts_with("round-") ? Verdict::Allowed : Verdict::NotAllowed;
  };
  auto app = builder.build(std::move(config));
  ASSERT_TRUE(app) << app.error();
  testing::Watchdog watchdog(**app, std::chrono::seconds(1100));
  EXPECT_EQ((*app)->run(), 0) << failure;
  std::filesystem::remove(image);
  ASSERT_EQ(rounds, kRounds);
  // Kept images alone would add 4 MiB a round, about 3.7 GiB in all; the bound leaves room
  // for what the toolkit and the web engine keep for themselves.
  EXPECT_LT(after - before, 512 * 1024) << "resident set grew from " << before << " KiB to " << after << " KiB";
  std::printf("resident set: %ld KiB after %d rounds, %ld KiB after %d\n", before, kWarmUp, after, kRounds);
}

}  // namespace
}  // namespace kavro::fw
