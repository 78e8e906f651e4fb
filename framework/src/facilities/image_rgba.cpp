#include <limits>

#include "facilities/image.hpp"

namespace kavro::fw::detail {

namespace {
// Both sides fit a toolkit texture's int, and the byte count fits memory arithmetic.
constexpr std::uint64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
}  // namespace

kavro::expected<std::shared_ptr<Image>, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                                     std::uint64_t width,
                                                                     std::uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return kavro::unexpected(std::string("an image needs a width and a height of at least 1"));
  }
  // width and height are below 2^31, so the product cannot overflow 64 bits.
  if (rgba.size() != width * height * 4) {
    return kavro::unexpected("the RGBA data of a " + std::to_string(width) + " x " + std::to_string(height) +
                             " image has " + std::to_string(width * height * 4) + " bytes, not " +
                             std::to_string(rgba.size()));
  }
  return std::make_shared<Image>(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                 std::move(rgba));
}

}  // namespace kavro::fw::detail
