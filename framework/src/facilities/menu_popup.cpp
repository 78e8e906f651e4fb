#include "facilities/menu_popup.hpp"

#include <algorithm>

namespace kavro::fw::detail {

namespace {

std::optional<MenuPoint> pointer_over(GtkWidget* anchor) {
  GtkNative* native = gtk_widget_get_native(anchor);
  GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(anchor));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!surface || !pointer) return std::nullopt;
  double x = 0, y = 0;
  if (!gdk_surface_get_device_position(surface, pointer, &x, &y, nullptr)) return std::nullopt;
  // From the surface to the anchor widget.
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(native, &sx, &sy);
  double wx = 0, wy = 0;
  if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), anchor, x - sx, y - sy, &wx, &wy)) return std::nullopt;
  if (wx < 0 || wy < 0 || wx >= gtk_widget_get_width(anchor) || wy >= gtk_widget_get_height(anchor)) return std::nullopt;
  return MenuPoint{wx, wy};
}

void on_closed(GtkPopover* popover, gpointer) {
  // Unparented later: the popover is still inside its own signal emission here.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        auto* widget = GTK_WIDGET(data);
        if (gtk_widget_get_parent(widget)) gtk_widget_unparent(widget);
        g_object_unref(widget);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(popover), nullptr);
}

// A pop-up still open when its window goes is closed first: its keyboard grab would
// otherwise outlive it, and no window would get a key press again.
void on_anchor_unrealized(GtkWidget*, gpointer popover) { gtk_popover_popdown(GTK_POPOVER(popover)); }

// And leaves the widget tree with the window.
void on_anchor_destroyed(GtkWidget*, gpointer popover) {
  if (gtk_widget_get_parent(GTK_WIDGET(popover))) gtk_widget_unparent(GTK_WIDGET(popover));
}

}  // namespace

void popup_menu(GtkWidget* anchor, GMenuModel* model, std::optional<MenuPoint> at) {
  GtkWidget* popover = gtk_popover_menu_new_from_model(model);
  gtk_widget_set_parent(popover, anchor);
  gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
  gtk_widget_set_halign(popover, GTK_ALIGN_START);
  MenuPoint point = at ? *at : pointer_over(anchor).value_or(
                                   MenuPoint{gtk_widget_get_width(anchor) / 2.0, gtk_widget_get_height(anchor) / 2.0});
  // A point the page gives may lie anywhere; the pop-up points into the widget.
  auto inside = [](double value, int limit) {
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(std::max(limit - 1, 0))));
  };
  GdkRectangle rect{inside(point.x, gtk_widget_get_width(anchor)), inside(point.y, gtk_widget_get_height(anchor)), 1, 1};
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), &rect);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  g_signal_connect(popover, "closed", G_CALLBACK(on_closed), nullptr);
  g_signal_connect_object(anchor, "unrealize", G_CALLBACK(on_anchor_unrealized), popover, G_CONNECT_DEFAULT);
  g_signal_connect_object(anchor, "destroy", G_CALLBACK(on_anchor_destroyed), popover, G_CONNECT_DEFAULT);
  gtk_popover_popup(GTK_POPOVER(popover));
}

}  // namespace kavro::fw::detail
