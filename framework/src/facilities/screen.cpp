#include "facilities/screen.hpp"

#include <gdk/x11/gdkx.h>

#include <cmath>

namespace kavro::fw::detail {

namespace {

bool is_x11(GdkDisplay* display) { return display && GDK_IS_X11_DISPLAY(display); }

GdkSurface* surface_of(GtkWidget* widget) {
  GtkNative* native = gtk_widget_get_native(widget);
  return native ? gtk_native_get_surface(native) : nullptr;
}

double monitor_scale(GdkMonitor* monitor) { return static_cast<double>(gdk_monitor_get_scale_factor(monitor)); }

}  // namespace

std::string position_unavailable_text() {
  return "positions on the screen are not available on this display system";
}

kavro::expected<ScreenPoint, std::string> surface_position(GtkWindow* window) {
  GdkSurface* surface = surface_of(GTK_WIDGET(window));
  if (!surface) return kavro::unexpected(std::string("the window is not on screen"));
  GdkDisplay* display = gdk_surface_get_display(surface);
  if (!is_x11(display)) return kavro::unexpected(position_unavailable_text());
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  Window xid = gdk_x11_surface_get_xid(surface);
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(xdisplay, xid, DefaultRootWindow(xdisplay), 0, 0, &x, &y, &child)) {
    return kavro::unexpected(std::string("the window is not on this screen"));
  }
  return ScreenPoint{x, y};
}

kavro::expected<ScreenPoint, std::string> widget_position(GtkWidget* widget) {
  GtkNative* native = gtk_widget_get_native(widget);
  if (!native) return kavro::unexpected(std::string("the window is not on screen"));
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(native, &sx, &sy);
  double wx = 0, wy = 0;
  if (!gtk_widget_translate_coordinates(widget, GTK_WIDGET(native), 0, 0, &wx, &wy)) {
    return kavro::unexpected(std::string("the web view is not in its window"));
  }
  double scale = static_cast<double>(gtk_widget_get_scale_factor(widget));
  return ScreenPoint{std::llround((wx + sx) * scale), std::llround((wy + sy) * scale)};
}

kavro::expected<ScreenPoint, std::string> pointer_position(GdkDisplay* display) {
  if (!is_x11(display)) return kavro::unexpected(position_unavailable_text());
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(xdisplay, DefaultRootWindow(xdisplay), &root, &child, &root_x, &root_y, &x, &y, &mask)) {
    return kavro::unexpected(std::string("the pointer is on another screen"));
  }
  return ScreenPoint{root_x, root_y};
}

Json monitor_json(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  double scale = monitor_scale(monitor);
  const char* name = gdk_monitor_get_connector(monitor);
  if (!name) name = gdk_monitor_get_model(monitor);
  auto physical = [scale](int value) { return std::llround(value * scale); };
  return Json{{"name", name ? Json(name) : Json(nullptr)},
              {"position", {{"x", physical(area.x)}, {"y", physical(area.y)}}},
              {"size", {{"width", physical(area.width)}, {"height", physical(area.height)}}},
              {"scale_factor", scale}};
}

std::vector<GdkMonitor*> monitors(GdkDisplay* display) {
  std::vector<GdkMonitor*> all;
  GListModel* list = gdk_display_get_monitors(display);
  for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
    auto* monitor = GDK_MONITOR(g_list_model_get_item(list, i));
    all.push_back(monitor);
    g_object_unref(monitor);  // the list keeps its own reference
  }
  return all;
}

GdkMonitor* primary_monitor(GdkDisplay* display) {
  if (is_x11(display)) {
    if (GdkMonitor* primary = gdk_x11_display_get_primary_monitor(display)) return primary;
  }
  auto all = monitors(display);
  return all.empty() ? nullptr : all.front();
}

GdkMonitor* window_monitor(GtkWindow* window) {
  GdkSurface* surface = surface_of(GTK_WIDGET(window));
  if (!surface) return nullptr;
  return gdk_display_get_monitor_at_surface(gdk_surface_get_display(surface), surface);
}

GdkMonitor* monitor_at(GdkDisplay* display, double physical_x, double physical_y) {
  for (GdkMonitor* monitor : monitors(display)) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    double scale = monitor_scale(monitor);
    double x = physical_x / scale, y = physical_y / scale;
    if (x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height) return monitor;
  }
  return nullptr;
}

}  // namespace kavro::fw::detail
