/*
 * Drives the display by running an external command through the shell, then measures the saved
 * picture pixel by pixel. screenshot gives nullopt when the command fails or the picture cannot be
 * loaded, while click ignores the command's result.
 */
#include "screen.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>

namespace kavro::e2e {

std::optional<ScreenColours> screenshot(const std::string& png, unsigned background, unsigned button) {
  const std::string command = std::string(KAVRO_X_SCREEN) + " shot '" + png + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  GdkPixbuf* image = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
  if (!image) return std::nullopt;
  const int width = gdk_pixbuf_get_width(image);
  const int height = gdk_pixbuf_get_height(image);
  const int stride = gdk_pixbuf_get_rowstride(image);
  const int channels = gdk_pixbuf_get_n_channels(image);
  const guchar* pixels = gdk_pixbuf_get_pixels(image);
  long on_background = 0;
  long sum_x = 0;
  long sum_y = 0;
  ScreenColours seen;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows start `stride` bytes apart, which can be more than width * channels because of
      // padding. Stepping by `channels` skips an alpha byte if there is one.
      const guchar* at = pixels + y * stride + x * channels;
      const unsigned rgb = (unsigned{at[0]} << 16) | (unsigned{at[1]} << 8) | unsigned{at[2]};
      if (rgb == background) ++on_background;
      if (rgb == button) {
        ++seen.button_pixels;
        sum_x += x;
        sum_y += y;
      }
    }
  }
  g_object_unref(image);
  seen.share_of_background = static_cast<double>(on_background) / (static_cast<double>(width) * height);
  // The centre is the mean position, rounded down: x values 10 and 11 give 10. Without a match the
  // division is skipped and the position stays 0, 0.
  if (seen.button_pixels > 0) {
    seen.button_x = static_cast<int>(sum_x / seen.button_pixels);
    seen.button_y = static_cast<int>(sum_y / seen.button_pixels);
  }
  return seen;
}

void click(int x, int y) {
  const std::string command =
      std::string(KAVRO_X_SCREEN) + " click " + std::to_string(x) + " " + std::to_string(y);
  (void)std::system(command.c_str());
}

}  // namespace kavro::e2e
