#pragma once
// A menu shown as a pop-up over a widget, at a point or at the pointer.
#include <gtk/gtk.h>

#include <optional>

namespace kavro::fw::detail {

struct MenuPoint {
  double x = 0, y = 0;  // logical pixels from the widget's top left corner
};

// The pop-up removes itself when it closes. Without a point it opens where the pointer is,
// or at the widget's centre when the pointer is not over its window.
void popup_menu(GtkWidget* anchor, GMenuModel* model, std::optional<MenuPoint> at);

}  // namespace kavro::fw::detail
