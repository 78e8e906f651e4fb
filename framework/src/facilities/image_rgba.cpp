/*
 * Validates raw RGBA pixels and wraps them in a shared Image. The size check runs first, because
 * the byte count and the narrowing casts after it rely on its limit.
 */
#include "facilities/image.hpp"

namespace kavro::fw::detail {

kavro::expected<void, std::string> image_size_check(std::uint64_t width, std::uint64_t height) {
  // Zero is refused before the limit is divided by the width. With the limit of 2^24, 4096 x 4096
  // passes (16777216 / 4096 = 4096), while 5000 x 4000 fails because 4000 exceeds 3355.
  if (width == 0 || height == 0) {
    return kavro::unexpected(std::string("an image needs a width and a height of at least 1"));
  }
  // Divided rather than multiplied: a page's numbers may be anything up to 2^64 - 1.
  if (width > kMaxImagePixels || height > kMaxImagePixels / width) {
    return kavro::unexpected("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels is larger than the " + std::to_string(kMaxImagePixels) +
                             " pixels an image may have");
  }
  return {};
}

kavro::expected<std::shared_ptr<Image>, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                                     std::uint64_t width,
                                                                     std::uint64_t height) {
  if (auto size = image_size_check(width, height); !size) return kavro::unexpected(size.error());
  // At most 2^24 pixels, so the byte count cannot overflow.
  if (rgba.size() != width * height * 4) {
    return kavro::unexpected("the RGBA data of a " + std::to_string(width) + " x " + std::to_string(height) +
                             " image has " + std::to_string(width * height * 4) + " bytes, not " +
                             std::to_string(rgba.size()));
  }
  // Each side is at least 1 and the product at most 2^24, so neither cast loses bits.
  return std::make_shared<Image>(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                 std::move(rgba));
}

}  // namespace kavro::fw::detail
