// The window's state as pages may read it, and its web view's place in it.
#include "facilities/screen.hpp"
#include "kavro/fw/window.hpp"
#include "window_core.hpp"

namespace kavro::fw {

namespace {

const WindowError kClosedWindow{"the window is closed"};

GdkToplevelState toplevel_state(GtkWindow* window) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  return surface && GDK_IS_TOPLEVEL(surface) ? gdk_toplevel_get_state(GDK_TOPLEVEL(surface))
                                            : static_cast<GdkToplevelState>(0);
}

kavro::expected<Position, WindowError> position_of(kavro::expected<detail::ScreenPoint, std::string> point) {
  if (!point) return kavro::unexpected(WindowError{point.error()});
  return Position{point->x, point->y};
}

}  // namespace

#define KAVRO_FW_REQUIRE_OPEN_WINDOW() \
  if (core_->closed()) return kavro::unexpected(kClosedWindow)

kavro::expected<std::string, WindowError> Window::theme() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(core_->gtk_window()));
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
  // A theme's dark variant is named so by convention ("Adwaita-dark").
  bool dark = prefer_dark || (name && g_str_has_suffix(name, "-dark"));
  g_free(name);
  return std::string(dark ? "dark" : "light");
}

kavro::expected<Position, WindowError> Window::outer_position() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  return position_of(detail::surface_position(core_->gtk_window()));
}

kavro::expected<Position, WindowError> Window::inner_position() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  auto outer = detail::surface_position(core_->gtk_window());
  if (!outer) return kavro::unexpected(WindowError{outer.error()});
  auto inside = detail::widget_position(GTK_WIDGET(core_->web_view()));
  if (!inside) return kavro::unexpected(WindowError{inside.error()});
  return Position{outer->x + inside->x, outer->y + inside->y};
}

kavro::expected<Size, WindowError> Window::outer_size() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(core_->gtk_window()));
  if (!surface) return kavro::unexpected(WindowError{"the window is not on screen"});
  double scale = static_cast<double>(gdk_surface_get_scale_factor(surface));
  return Size{gdk_surface_get_width(surface) * scale, gdk_surface_get_height(surface) * scale};
}

kavro::expected<Json, WindowError> Window::monitor() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  GdkMonitor* monitor = detail::window_monitor(core_->gtk_window());
  return monitor ? detail::monitor_json(monitor) : Json(nullptr);
}

kavro::expected<Position, WindowError> Window::web_view_position() const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  return position_of(detail::widget_position(GTK_WIDGET(core_->web_view())));
}

kavro::expected<bool, WindowError> Window::state_flag(StateFlag flag) const {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  GtkWindow* window = core_->gtk_window();
  switch (flag) {
    case StateFlag::Minimized: return (toplevel_state(window) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
    case StateFlag::Decorated: return gtk_window_get_decorated(window) != FALSE;
    case StateFlag::Resizable:
    // The toolkit maximizes only windows that may change size.
    case StateFlag::Maximizable: return gtk_window_get_resizable(window) != FALSE;
    // Every window may be minimized: the toolkit has no switch against it.
    case StateFlag::Minimizable: return true;
    case StateFlag::Closable: return gtk_window_get_deletable(window) != FALSE;
    case StateFlag::Visible: return gtk_widget_get_visible(GTK_WIDGET(window)) != FALSE;
    case StateFlag::Enabled: return gtk_widget_get_sensitive(GTK_WIDGET(window)) != FALSE;
    // The toolkit cannot keep a window above others.
    case StateFlag::AlwaysOnTop: return false;
  }
  return false;
}

kavro::expected<void, WindowError> Window::toggle_devtools() {
  KAVRO_FW_REQUIRE_OPEN_WINDOW();
  WebKitWebView* view = core_->web_view();
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (!webkit_settings_get_enable_developer_extras(settings)) webkit_settings_set_enable_developer_extras(settings, TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
  // Whether it is open is kept on the inspector, which the user may also close himself.
  static constexpr char kOpen[] = "kavro-devtools-open";
  if (!g_object_get_data(G_OBJECT(inspector), "kavro-devtools-watched")) {
    g_object_set_data(G_OBJECT(inspector), "kavro-devtools-watched", GINT_TO_POINTER(1));
    g_signal_connect(inspector, "closed", G_CALLBACK(+[](WebKitWebInspector* closed, gpointer) {
                       g_object_set_data(G_OBJECT(closed), kOpen, nullptr);
                     }),
                     nullptr);
  }
  if (g_object_get_data(G_OBJECT(inspector), kOpen)) {
    webkit_web_inspector_close(inspector);
    g_object_set_data(G_OBJECT(inspector), kOpen, nullptr);
  } else {
    webkit_web_inspector_show(inspector);
    g_object_set_data(G_OBJECT(inspector), kOpen, GINT_TO_POINTER(1));
  }
  return {};
}

}  // namespace kavro::fw
