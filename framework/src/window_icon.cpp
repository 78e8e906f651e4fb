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
  std::string file_name = name + ".png";
  g_string_ptr file(g_build_filename(folder_.c_str(), file_name.c_str(), nullptr));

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
  if (!folder_.empty()) g_rmdir(folder_.c_str());
}

}  // namespace kavro::fw::detail
