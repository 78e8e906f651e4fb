/*
 * Answers the page's questions about windows and web views, and toggles a window's maximized
 * state. A window operation picks its target by label, asks the window, and turns a window error
 * into the plain text that operations return. The list operations read the application's window
 * list and need no target.
 */
#include <algorithm>

#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

// The window an operation is about: the one named by "label", else the calling window.
kavro::expected<Window, std::string> target_window(PageOpContext& context, const Args& args) {
  // A page may name any window the application finds by label. A wrong label is an error and does
  // not fall back to the caller; only a missing one does.
  auto label = args.get_optional<std::string>("label");
  if (!label) return kavro::unexpected(label.error());
  if (!*label) return context.caller;
  auto found = context.app.find(**label);
  if (!found) return kavro::unexpected("window not found: " + **label);
  return Window(found);
}

// Gives a window query's value as JSON, or only the text of its error.
template <class T>
PageOpResult answer(const kavro::expected<T, WindowError>& value) {
  if (!value) return kavro::unexpected(value.error().text);
  return Json(*value);
}

// Reads the state first and then asks for the opposite: a maximized window is unmaximized, any
// other is maximized. If the state cannot be read, nothing is changed.
PageOpResult toggle_maximize(Window& window) {
  auto maximized = window.is_maximized();
  if (!maximized) return kavro::unexpected(maximized.error().text);
  auto done = *maximized ? window.unmaximize() : window.maximize();
  if (!done) return kavro::unexpected(done.error().text);
  return Json(nullptr);
}

}  // namespace

std::optional<PageOpResult> run_window_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "list") {
    Json labels = Json::array();
    for (const auto& window : context.app.window_list()) labels.push_back(window->label());
    return labels;
  }
  static constexpr std::string_view kQueries[] = {"title",       "is_maximized", "is_fullscreen",
                                                  "is_focused",  "inner_size",   "scale_factor",
                                                  "toggle_maximize"};
  // Checked before the label is looked up, so an unknown operation gives nullopt even when the
  // label is wrong.
  if (std::find(std::begin(kQueries), std::end(kQueries), op) == std::end(kQueries)) return std::nullopt;

  auto target = target_window(context, args);
  if (!target) return kavro::unexpected(target.error());
  Window& window = *target;
  if (op == "title") return answer(window.title());
  if (op == "is_maximized") return answer(window.is_maximized());
  if (op == "is_fullscreen") return answer(window.is_fullscreen());
  if (op == "is_focused") return answer(window.is_focused());
  if (op == "scale_factor") return answer(window.scale_factor());
  // Handled apart from the other queries because the size becomes an object with two numbers.
  if (op == "inner_size") {
    auto size = window.inner_size();
    if (!size) return kavro::unexpected(size.error().text);
    return Json{{"width", static_cast<std::int64_t>(size->width)},
                {"height", static_cast<std::int64_t>(size->height)}};
  }
  // The one listed name left at this point is toggle_maximize; a name added to the list needs a
  // branch above.
  return toggle_maximize(window);
}

std::optional<PageOpResult> run_webview_op(PageOpContext& context, std::string_view op, const Args&) {
  if (op != "list") return std::nullopt;
  Json views = Json::array();
  for (const auto& window : context.app.window_list()) {
    // A window is reported as having one web view that shares its label, so both fields hold the
    // same text.
    views.push_back(Json{{"label", window->label()}, {"window_label", window->label()}});
  }
  return views;
}

}  // namespace kavro::fw::detail
