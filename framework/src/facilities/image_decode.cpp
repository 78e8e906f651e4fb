// Image files decoded by the system's image loaders, fed in pieces so that a file whose
// header announces more pixels than an image may hold is refused before it is decoded.
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "facilities/image.hpp"
#include "gobject_ptr.hpp"

namespace kavro::fw::detail {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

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

// One decoding: bytes go in as they come, the picture or the reason comes out.
class PieceDecoder {
 public:
  PieceDecoder() : loader_(g_object_ptr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new())) {
    g_signal_connect(loader_.get(), "size-prepared", G_CALLBACK(on_size_prepared), this);
  }
  PieceDecoder(const PieceDecoder&) = delete;
  PieceDecoder& operator=(const PieceDecoder&) = delete;
  ~PieceDecoder() {
    // The loader must be closed before it goes, whatever became of the decoding.
    if (!closed_) gdk_pixbuf_loader_close(loader_.get(), nullptr);
  }

  // False once the decoding has failed; `finish()` then says why.
  bool write(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size() && failure_.empty(); at += kPieceBytes) {
      std::size_t length = std::min(kPieceBytes, bytes.size() - at);
      GError* raw_error = nullptr;
      bool written = gdk_pixbuf_loader_write(loader_.get(), bytes.data() + at, length, &raw_error) != FALSE;
      g_error_ptr error(raw_error);
      // Refused for its size, the loader's own complaint about the refusal does not matter.
      if (failure_.empty() && !written) failure_ = "the image cannot be decoded: " + error_text(error.get(), "unknown format");
    }
    return failure_.empty();
  }

  kavro::expected<std::shared_ptr<Image>, std::string> finish() {
    if (!failure_.empty()) return kavro::unexpected(failure_);
    GError* raw_error = nullptr;
    closed_ = true;
    bool complete = gdk_pixbuf_loader_close(loader_.get(), &raw_error) != FALSE;
    g_error_ptr error(raw_error);
    if (!failure_.empty()) return kavro::unexpected(failure_);
    if (!complete) return kavro::unexpected("the image cannot be decoded: " + error_text(error.get(), "incomplete data"));
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader_.get());
    if (!pixbuf) return kavro::unexpected(std::string("the image cannot be decoded: no picture in the data"));
    return from_pixbuf(pixbuf);
  }

  void fail(std::string reason) {
    if (failure_.empty()) failure_ = std::move(reason);
  }

 private:
  static void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto size = image_size_check(static_cast<std::uint64_t>(std::max(width, 0)),
                                 static_cast<std::uint64_t>(std::max(height, 0)));
    if (size) return;
    static_cast<PieceDecoder*>(data)->fail(size.error());
    // A size of nothing tells the loader to allocate no pixels and stop.
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }

  g_object_ptr<GdkPixbufLoader> loader_;
  std::string failure_;
  bool closed_ = false;
};

}  // namespace

kavro::expected<std::shared_ptr<Image>, std::string> image_decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return kavro::unexpected(std::string("the image data is empty"));
  PieceDecoder decoder;
  decoder.write(bytes);
  return decoder.finish();
}

kavro::expected<std::shared_ptr<Image>, std::string> image_from_file(const std::string& path) {
  auto refused = [](const std::string& reason) {
    return kavro::unexpected("the image cannot be read: " + reason);
  };
  // Opened without waiting, so that a named pipe cannot hold the program up.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refused(path + ": " + std::strerror(errno));
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return refused(path + " is not a file");
  }
  PieceDecoder decoder;
  std::array<std::uint8_t, kPieceBytes> piece{};
  for (;;) {
    ssize_t got = read(fd, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) decoder.fail("the image cannot be read: " + path + ": " + std::strerror(errno));
    if (got <= 0 || !decoder.write(std::span(piece.data(), static_cast<std::size_t>(got)))) break;
  }
  close(fd);
  return decoder.finish();
}

}  // namespace kavro::fw::detail
