#include "window_icon.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include "gobject_ptr.hpp"

namespace kavro::fw::detail {

namespace {
constexpr int kSide = 16;
constexpr std::size_t kBytes = kSide * kSide * 4;
}  // namespace

DefaultWindowIcon::DefaultWindowIcon(std::span<const std::uint8_t> rgba16, const std::string& name) {
  if (rgba16.size() != kBytes || name.empty()) return;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  g_string_ptr folder(g_build_filename(g_get_user_runtime_dir(), "kavro-icon-XXXXXX", nullptr));
  if (!g_mkdtemp(folder.get())) return;
  folder_ = folder.get();
  // Within the fallback theme's layout the icon is found like an installed one.
  g_string_ptr apps(g_build_filename(folder_.c_str(), "hicolor", "16x16", "apps", nullptr));
  if (g_mkdir_with_parents(apps.get(), 0700) != 0) return;
  std::string file_name = name + ".png";
  g_string_ptr file(g_build_filename(apps.get(), file_name.c_str(), nullptr));

  handle<GBytes, g_bytes_unref> pixels(g_bytes_new(rgba16.data(), rgba16.size()));
  auto texture = g_object_ptr<GdkTexture>::adopt(
      gdk_memory_texture_new(kSide, kSide, GDK_MEMORY_R8G8B8A8, pixels.get(), kSide * 4));
  if (!gdk_texture_save_to_png(texture.get(), file.get())) return;
  file_ = file.get();
  gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(display), folder_.c_str());
  gtk_window_set_default_icon_name(name.c_str());
}

DefaultWindowIcon::~DefaultWindowIcon() {
  if (!file_.empty()) g_remove(file_.c_str());
  if (folder_.empty()) return;
  for (const char* sub : {"hicolor/16x16/apps", "hicolor/16x16", "hicolor", ""}) {
    g_string_ptr dir(g_build_filename(folder_.c_str(), sub, nullptr));
    g_rmdir(dir.get());
  }
}

}  // namespace kavro::fw::detail
