#pragma once
// Every difference between the GTK and WebKitGTK versions the framework builds against.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace kavro::fw::detail {

// The window's scale factor; fractional where the toolkit knows it.
inline double window_scale_factor(GtkWindow* window) {
#if GTK_CHECK_VERSION(4, 12, 0)
  if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window))) {
    return gdk_surface_get_scale(surface);
  }
#endif
  return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(window)));
}

}  // namespace kavro::fw::detail
