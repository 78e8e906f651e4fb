#include "window_commands.hpp"

#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

#include "bridge_script.hpp"
#include "init_script.hpp"
#include "main_thread_call.hpp"
#include "own_page.hpp"
#include "panel_address.hpp"
#include "window_args.hpp"

namespace kavro::shell {
namespace {

using WindowResult = kavro::expected<void, fw::WindowError>;

PostToMain poster(fw::Application& app) {
  return [&app](std::function<void()> job) { app.post(std::move(job)); };
}

void reply(fw::CommandCall& call, const kavro::expected<WindowResult, std::string>& done) {
  if (!done) return call.reject(done.error());
  if (!*done) return call.reject(done->error().text);
  call.resolve(nullptr);
}

// The window manager carries out leaving fullscreen and the maximized state a little
// later, and then puts back the window's earlier geometry; a size set before that is lost.
constexpr std::chrono::milliseconds kStateChangeLimit{1000};
constexpr std::chrono::milliseconds kStatePoll{15};
constexpr std::chrono::milliseconds kSettled{150};

struct WindowShape {
  bool full_or_maximized = false;
  std::optional<fw::Size> size;
};

WindowShape shape_of(const fw::Window& window) {
  WindowShape shape;
  shape.full_or_maximized = window.is_fullscreen().value_or(false) || window.is_maximized().value_or(false);
  // Compared with the logical size asked for.
  auto size = window.inner_size();
  auto scale = window.scale_factor();
  if (size && scale && *scale > 0) shape.size = fw::Size{size->width / *scale, size->height / *scale};
  return shape;
}

bool same_size(const std::optional<fw::Size>& a, const std::optional<fw::Size>& b) {
  return a.has_value() == b.has_value() && (!a || (a->width == b->width && a->height == b->height));
}

kavro::expected<WindowResult, std::string> resize(fw::Application& app, const fw::Window& window,
                                                  fw::Size size) {
  const auto post = poster(app);
  auto shape_now = [&post, &window] {
    return call_on_main<WindowShape>(post, [w = fw::Window(window)] { return shape_of(w); });
  };
  auto apply = [&post, &window, size] {
    return call_on_main<WindowResult>(post, [w = fw::Window(window), size]() mutable {
      return w.set_size(size);
    });
  };
  auto before = call_on_main<WindowShape>(post, [w = fw::Window(window)]() mutable {
    const WindowShape shape = shape_of(w);
    (void)w.set_fullscreen(false);
    (void)w.unmaximize();
    return shape;
  });
  if (!before) return kavro::unexpected(before.error());
  // The task, not the main thread, waits for the window manager: first until the window
  // has left the state and changed its size, then while the manager still puts back the
  // earlier geometry over the new size, which is set again each time.
  const auto deadline = std::chrono::steady_clock::now() + kStateChangeLimit;
  while (before->full_or_maximized && std::chrono::steady_clock::now() < deadline) {
    auto now = shape_now();
    if (!now || (!now->full_or_maximized && !same_size(now->size, before->size))) break;
    std::this_thread::sleep_for(kStatePoll);
  }
  auto sized = apply();
  if (!sized || !*sized) return sized;
  if (before->full_or_maximized) {
    std::optional<fw::Size> last;
    auto steady_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kStatePoll);
      auto now = shape_now();
      if (!now || same_size(now->size, size)) break;
      if (!same_size(now->size, last)) {
        last = now->size;
        steady_since = std::chrono::steady_clock::now();
        if (auto again = apply(); !again || !*again) return again;
      } else if (std::chrono::steady_clock::now() - steady_since > kSettled) {
        break;  // the window manager holds the window at a size of its own
      }
    }
  }
  // GTK 4 cannot place windows, so this always fails and the window stays where it is.
  (void)call_on_main<WindowResult>(post, [w = fw::Window(window)]() mutable { return w.center(); });
  return WindowResult{};
}

// The op's steps; results of the steps that do not decide the reply are dropped.
WindowResult run_op(fw::Window& window, std::string_view op) {
  if (op == "close") return window.close();
  if (op == "front") {
    (void)window.show();
    return window.set_focus();
  }
  if (op == "framed") return window.set_decorations(true);
  if (op == "frameless") return window.set_decorations(false);
  if (op == "maximize") return window.maximize();
  return window.set_fullscreen(true);  // "fullscreen"; the caller admits no other op
}

bool known_op(std::string_view op) {
  static constexpr std::array<std::string_view, 7> kOps{"size",      "close",    "front",     "framed",
                                                        "frameless", "maximize", "fullscreen"};
  for (auto known : kOps) {
    if (op == known) return true;
  }
  return false;
}

}  // namespace

void kavro_window_ctl(fw::CommandCall& call) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  auto op = call.args().get<std::string>("op");
  if (!op) return call.reject(op.error());
  auto width = call.args().get_optional<double>("width");
  if (!width) return call.reject(width.error());
  auto height = call.args().get_optional<double>("height");
  if (!height) return call.reject(height.error());
  if (!known_op(*op)) return call.reject("kavro_window_ctl: unknown op");

  if (*op == "size") {
    const fw::Size size{clamp_size(*width, kCtlWidth), clamp_size(*height, kCtlHeight)};
    return reply(call, resize(call.app(), *window, size));
  }
  reply(call, call_on_main<WindowResult>(poster(call.app()), [window = *window, op = *op]() mutable {
          return run_op(window, op);
        }));
}

void kavro_open_window(fw::CommandCall& call) {
  const auto& args = call.args();
  auto address = args.get<std::string>("url");
  if (!address) return call.reject(address.error());
  auto width = args.get_optional<double>("width");
  if (!width) return call.reject(width.error());
  auto height = args.get_optional<double>("height");
  if (!height) return call.reject(height.error());
  auto label = args.get_optional<std::string>("label");
  if (!label) return call.reject(label.error());
  auto title = args.get_optional<std::string>("title");
  if (!title) return call.reject(title.error());

  if (!url::parse(panel_address())) return call.reject("kavro_open_window: no panel address");
  auto parsed = url::parse(*address);
  if (!parsed) return call.reject("kavro_open_window: bad address");
  if (!is_panel_host_https_url(*parsed)) return call.reject("kavro_open_window: foreign host refused");

  fw::WindowOptions options;
  options.label = window_label(*label);
  options.address = std::move(*parsed);
  options.title = title->value_or(kDefaultWindowTitle);
  options.inner_size = {clamp_size(*width, kNewWindowWidth), clamp_size(*height, kNewWindowHeight)};
  options.focused = true;
  options.init_script = new_window_init_script(panel_address(), bridge_script());

  fw::Application& app = call.app();
  reply(call, call_on_main<WindowResult>(poster(app), [&app, options = std::move(options)]() mutable {
          if (auto existing = app.window(options.label)) {
            (void)existing->show();
            (void)existing->set_focus();
            return WindowResult{};
          }
          auto created = app.create_window(std::move(options));
          if (!created) return WindowResult(kavro::unexpected(created.error()));
          (void)created->set_focus();
          return WindowResult{};
        }));
}

}  // namespace kavro::shell
