// Image files decoded by the system's image loaders.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "facilities/image.hpp"
#include "gobject_ptr.hpp"

namespace kavro::fw::detail {

namespace {

std::string error_text(const GError* error, const char* fallback) {
  return error && error->message ? std::string(error->message) : std::string(fallback);
}

kavro::expected<std::shared_ptr<Image>, std::string> from_pixbuf(GdkPixbuf* decoded) {
  // Every loaded picture becomes 8-bit RGBA, whether or not the file had alpha.
  auto pixbuf = g_object_ptr<GdkPixbuf>::adopt(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8 ||
      gdk_pixbuf_get_n_channels(pixbuf.get()) != 4) {
    return kavro::unexpected(std::string("the image cannot be converted to RGBA"));
  }
  int width = gdk_pixbuf_get_width(pixbuf.get());
  int height = gdk_pixbuf_get_height(pixbuf.get());
  int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                pixels + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y), row);
  }
  return image_from_rgba(std::move(rgba), static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
}

}  // namespace

kavro::expected<std::shared_ptr<Image>, std::string> image_decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return kavro::unexpected(std::string("the image data is empty"));
  auto loader = g_object_ptr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
  GError* raw_error = nullptr;
  bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &raw_error) != FALSE;
  g_error_ptr write_error(raw_error);
  raw_error = nullptr;
  // Closed even after a failed write, as the loader requires before it is released.
  bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &raw_error : nullptr) != FALSE;
  g_error_ptr close_error(raw_error);
  if (!written) return kavro::unexpected("the image cannot be decoded: " + error_text(write_error.get(), "unknown format"));
  if (!closed) return kavro::unexpected("the image cannot be decoded: " + error_text(close_error.get(), "incomplete data"));
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return kavro::unexpected(std::string("the image cannot be decoded: no picture in the data"));
  return from_pixbuf(pixbuf);
}

kavro::expected<std::shared_ptr<Image>, std::string> image_from_file(const std::string& path) {
  GError* raw_error = nullptr;
  auto pixbuf = g_object_ptr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), &raw_error));
  g_error_ptr error(raw_error);
  if (!pixbuf) return kavro::unexpected("the image cannot be read: " + error_text(error.get(), path.c_str()));
  return from_pixbuf(pixbuf.get());
}

}  // namespace kavro::fw::detail
