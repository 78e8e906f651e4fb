#include "signout_watcher.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "kavro/signin/last_seen_signed_out_at.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "kavro/signin/signin_dir.hpp"
#include "kavro/signin/signin_log.hpp"
#include "kavro/url/url.hpp"

namespace kavro::shell {
namespace {

constexpr std::chrono::milliseconds kWatchPeriod{1500};
// A main thread that has not run a posted check for this long has ended (or will never
// answer); the watcher then ends as after a closed window.
constexpr std::chrono::seconds kMainThreadSilence{30};

bool answers(const fw::Window& window) { return window.current_url().has_value(); }

// Each check runs on the main thread, where the window lives; the thread only keeps time.
void watch(fw::Window window, std::string start) {
  for (;;) {
    std::this_thread::sleep_for(kWatchPeriod);
    auto outcome = std::make_shared<std::promise<bool>>();
    auto answered = outcome->get_future();
    fw::Window::post(window, [outcome, start](fw::Window& main) {
      outcome->set_value(check_signed_out_elsewhere(main, start));
    });
    if (answered.wait_for(kMainThreadSilence) != std::future_status::ready) break;
    bool go_on = false;
    try {
      go_on = answered.get();
    } catch (const std::future_error&) {
      // The loop dropped the check without running it: it has ended.
    }
    if (!go_on) break;
  }
  // The handle's last release belongs to the main thread.
  fw::Window::post(std::move(window), [](fw::Window&) {});
}

}  // namespace

bool check_signed_out_elsewhere(fw::Window& window, const std::string& start) {
  const std::int64_t marker = signin::read_signed_out_at(signin::signin_dir());
  if (marker <= signin::load_last_seen_signed_out_at()) return answers(window);
  signin::swap_last_seen_signed_out_at(marker);
  signin::signin_log(
      "signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
  (void)window.clear_all_browsing_data();
  auto address = url::parse(start);
  if (!address) return answers(window);
  return window.navigate(*address).has_value();
}

void install_focus_hook(fw::Application& app, fw::Window& main, const std::string& start) {
  // The hook finds the window by its label: a handle kept inside the window's own hooks
  // would keep the window alive for good.
  main.on_focus_changed([&app, start](bool focused) {
    if (!focused) return;
    if (auto window = app.window("main")) (void)check_signed_out_elsewhere(*window, start);
  });
}

void install_signout_watcher(fw::Application& app, fw::Window main, const std::string& start) {
  install_focus_hook(app, main, start);
  start_signout_watcher(std::move(main), start);
}

void start_signout_watcher(fw::Window main, const std::string& start) {
  try {
    std::thread(watch, std::move(main), start).detach();
  } catch (const std::system_error&) {
    // Without its thread the watcher still runs on every focus gain.
  }
}

}  // namespace kavro::shell
