#include <algorithm>
#include "app_core.hpp"
#include "gtk_shim.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

// The window an operation is about: the one named by "label", else the calling window.
kavro::expected<std::shared_ptr<WindowCore>, std::string> target_window(PageOpContext& context,
                                                                        const Args& args) {
  auto label = args.get_optional<std::string>("label");
  if (!label) return kavro::unexpected(label.error());
  if (!*label) return context.caller.shared_from_this();
  auto found = context.app.find(**label);
  if (!found) return kavro::unexpected("window not found: " + **label);
  return found;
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
  if (std::find(std::begin(kQueries), std::end(kQueries), op) == std::end(kQueries)) return std::nullopt;

  auto target = target_window(context, args);
  if (!target) return kavro::unexpected(target.error());
  WindowCore& window = **target;
  if (window.closed()) return kavro::unexpected(std::string("the window is closed"));
  GtkWindow* gtk = window.gtk_window();
  if (op == "title") {
    const char* title = gtk_window_get_title(gtk);
    return Json(title ? title : "");
  }
  if (op == "is_maximized") return Json(gtk_window_is_maximized(gtk) != FALSE);
  if (op == "is_fullscreen") return Json(gtk_window_is_fullscreen(gtk) != FALSE);
  if (op == "is_focused") return Json(gtk_window_is_active(gtk) != FALSE);
  if (op == "scale_factor") return Json(window_scale_factor(gtk));
  if (op == "inner_size") {
    // Physical pixels, as a page measures its screen.
    double scale = window_scale_factor(gtk);
    GtkWidget* view = GTK_WIDGET(window.web_view());
    return Json{{"width", static_cast<std::int64_t>(gtk_widget_get_width(view) * scale)},
                {"height", static_cast<std::int64_t>(gtk_widget_get_height(view) * scale)}};
  }
  // toggle_maximize
  if (gtk_window_is_maximized(gtk)) {
    gtk_window_unmaximize(gtk);
  } else {
    gtk_window_maximize(gtk);
  }
  return Json(nullptr);
}

std::optional<PageOpResult> run_webview_op(PageOpContext& context, std::string_view op, const Args&) {
  if (op != "list") return std::nullopt;
  Json views = Json::array();
  for (const auto& window : context.app.window_list()) {
    views.push_back(Json{{"label", window->label()}, {"window_label", window->label()}});
  }
  return views;
}

}  // namespace kavro::fw::detail
