#include <algorithm>
#include <array>

#include "app_core.hpp"
#include "facilities/screen.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

// The window an operation is about: the one named by "label", else the calling window.
kavro::expected<Window, std::string> target_window(PageOpContext& context, const Args& args) {
  auto label = args.get_optional<std::string>("label");
  if (!label) return kavro::unexpected(label.error());
  if (!*label) return context.caller;
  auto found = context.app.find(**label);
  if (!found) return kavro::unexpected("window not found: " + **label);
  return Window(found);
}

template <class T>
PageOpResult answer(const kavro::expected<T, WindowError>& value) {
  if (!value) return kavro::unexpected(value.error().text);
  return Json(*value);
}

Json size_json(const Size& size) {
  return Json{{"width", static_cast<std::int64_t>(size.width)}, {"height", static_cast<std::int64_t>(size.height)}};
}

PageOpResult answer(const kavro::expected<Size, WindowError>& size) {
  if (!size) return kavro::unexpected(size.error().text);
  return size_json(*size);
}

PageOpResult answer(const kavro::expected<Position, WindowError>& position) {
  if (!position) return kavro::unexpected(position.error().text);
  return Json{{"x", position->x}, {"y", position->y}};
}

PageOpResult toggle_maximize(Window& window) {
  auto maximized = window.is_maximized();
  if (!maximized) return kavro::unexpected(maximized.error().text);
  auto done = *maximized ? window.unmaximize() : window.maximize();
  if (!done) return kavro::unexpected(done.error().text);
  return Json(nullptr);
}

Json monitor_or_null(GdkMonitor* monitor) { return monitor ? monitor_json(monitor) : Json(nullptr); }

constexpr std::array<std::pair<std::string_view, Window::StateFlag>, 9> kFlags{{
    {"is_minimized", Window::StateFlag::Minimized},   {"is_decorated", Window::StateFlag::Decorated},
    {"is_resizable", Window::StateFlag::Resizable},   {"is_maximizable", Window::StateFlag::Maximizable},
    {"is_minimizable", Window::StateFlag::Minimizable}, {"is_closable", Window::StateFlag::Closable},
    {"is_visible", Window::StateFlag::Visible},       {"is_enabled", Window::StateFlag::Enabled},
    {"is_always_on_top", Window::StateFlag::AlwaysOnTop},
}};

// Queries about the screen rather than one window.
std::optional<PageOpResult> run_screen_op(std::string_view op, const Args& args) {
  GdkDisplay* display = gdk_display_get_default();
  if (op == "available_monitors") {
    Json all = Json::array();
    for (GdkMonitor* monitor : monitors(display)) all.push_back(monitor_json(monitor));
    return all;
  }
  if (op == "primary_monitor") return monitor_or_null(primary_monitor(display));
  if (op == "monitor_from_point") {
    auto x = args.get<double>("x");
    if (!x) return kavro::unexpected(x.error());
    auto y = args.get<double>("y");
    if (!y) return kavro::unexpected(y.error());
    return monitor_or_null(monitor_at(display, *x, *y));
  }
  if (op == "cursor_position") {
    auto point = pointer_position(display);
    if (!point) return kavro::unexpected(point.error());
    return Json{{"x", point->x}, {"y", point->y}};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PageOpResult> run_window_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "list") {
    Json labels = Json::array();
    for (const auto& window : context.app.window_list()) labels.push_back(window->label());
    return labels;
  }
  if (auto screen = run_screen_op(op, args)) return screen;
  static constexpr std::string_view kWindowOps[] = {
      "title",          "theme",         "inner_position",  "outer_position", "inner_size",
      "outer_size",     "scale_factor",  "current_monitor", "activity_name",  "scene_identifier",
      "is_fullscreen",  "is_maximized",  "is_focused",      "toggle_maximize"};
  auto flag = std::find_if(kFlags.begin(), kFlags.end(), [op](const auto& entry) { return entry.first == op; });
  if (flag == kFlags.end() && std::find(std::begin(kWindowOps), std::end(kWindowOps), op) == std::end(kWindowOps)) {
    return std::nullopt;
  }

  auto target = target_window(context, args);
  if (!target) return kavro::unexpected(target.error());
  Window& window = *target;
  if (flag != kFlags.end()) return answer(window.state_flag(flag->second));
  if (op == "title") return answer(window.title());
  if (op == "theme") return answer(window.theme());
  if (op == "inner_position") return answer(window.inner_position());
  if (op == "outer_position") return answer(window.outer_position());
  if (op == "inner_size") return answer(window.inner_size());
  if (op == "outer_size") return answer(window.outer_size());
  if (op == "scale_factor") return answer(window.scale_factor());
  if (op == "is_maximized") return answer(window.is_maximized());
  if (op == "is_fullscreen") return answer(window.is_fullscreen());
  if (op == "is_focused") return answer(window.is_focused());
  // Identifiers of mobile systems' window objects, which desktop windows do not have.
  if (op == "activity_name" || op == "scene_identifier") {
    auto open = window.title();
    if (!open) return kavro::unexpected(open.error().text);
    return Json(nullptr);
  }
  if (op == "current_monitor") return answer(window.monitor());
  return toggle_maximize(window);
}

std::optional<PageOpResult> run_webview_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "list") {
    Json views = Json::array();
    for (const auto& window : context.app.window_list()) {
      views.push_back(Json{{"label", window->label()}, {"window_label", window->label()}});
    }
    return views;
  }
  if (op != "position" && op != "size" && op != "toggle_devtools") return std::nullopt;
  // Each window has one web view, labelled as the window.
  auto target = target_window(context, args);
  if (!target) return kavro::unexpected(target.error());
  if (op == "position") return answer(target->web_view_position());
  if (op == "size") return answer(target->inner_size());
  auto done = target->toggle_devtools();
  if (!done) return kavro::unexpected(done.error().text);
  return Json(nullptr);
}

}  // namespace kavro::fw::detail
