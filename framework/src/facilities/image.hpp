#pragma once
// An image that a page made: 8-bit RGBA pixels, rows top to bottom, not premultiplied.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "facilities/resource_table.hpp"
#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

class Image : public Resource {
 public:
  static constexpr std::string_view kKind = "an image";

  Image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba)
      : width_(width), height_(height), rgba_(std::move(rgba)) {}

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  std::uint32_t width_, height_;
  std::vector<std::uint8_t> rgba_;
};

// Enough for any icon or photograph a page shows; a larger one, whose pixels a page
// would read back as hundreds of megabytes of text, is refused.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 24;

// Fails unless both sides are at least 1 and there are at most kMaxImagePixels pixels.
kavro::expected<void, std::string> image_size_check(std::uint64_t width, std::uint64_t height);
// Fails unless the size passes the check and `rgba` holds exactly width × height × 4 bytes.
kavro::expected<std::shared_ptr<Image>, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                                     std::uint64_t width,
                                                                     std::uint64_t height);
// Decodes an image file's bytes (PNG, JPEG, ICO, ... as the system's image loaders know them).
kavro::expected<std::shared_ptr<Image>, std::string> image_decode(std::span<const std::uint8_t> bytes);
kavro::expected<std::shared_ptr<Image>, std::string> image_from_file(const std::string& path);

}  // namespace kavro::fw::detail
