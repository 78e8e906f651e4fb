#pragma once
// Where windows, monitors and the pointer are on the screen, as far as the display system
// tells: X11 gives positions; Wayland keeps them from applications, and so do we.
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

// Physical pixels from the screen's top left corner.
struct ScreenPoint {
  std::int64_t x = 0, y = 0;
};

// The error of every position query that the display system does not answer.
std::string position_unavailable_text();

// The top left corner of the window's surface, its shadow included on desktops that draw one.
kavro::expected<ScreenPoint, std::string> surface_position(GtkWindow* window);
// The top left corner of `widget`, inside its window.
kavro::expected<ScreenPoint, std::string> widget_position(GtkWidget* widget);
kavro::expected<ScreenPoint, std::string> pointer_position(GdkDisplay* display);

// A monitor as pages see it: {name, position, size, scale_factor}, in physical pixels.
Json monitor_json(GdkMonitor* monitor);
std::vector<GdkMonitor*> monitors(GdkDisplay* display);
// The display's primary monitor where the display system names one, else the first.
GdkMonitor* primary_monitor(GdkDisplay* display);
// The monitor that shows the window, or nullptr before the window is on screen.
GdkMonitor* window_monitor(GtkWindow* window);
// `x` and `y` in physical pixels; any number, the point may be off every monitor.
GdkMonitor* monitor_at(GdkDisplay* display, double x, double y);

}  // namespace kavro::fw::detail
