/*
 * Makes images for a page from raw pixels, encoded bytes or a file, and answers questions about
 * them later. A new image goes into the application's resources under the calling window's label,
 * and the page gets only a number. Later calls send that number back as "rid" to reach the same
 * image.
 */
#include "app_core.hpp"
#include "facilities/image.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

// Takes the result of an image maker directly, so a failure becomes the operation's error and
// nothing is stored.
PageOpResult hold(PageOpContext& context, kavro::expected<std::shared_ptr<Image>, std::string> image) {
  if (!image) return kavro::unexpected(image.error());
  return Json(context.app.resources().add(context.caller.label(), std::move(*image)));
}

// The lookup passes the caller's label along with the number, matching how hold stored the image.
kavro::expected<std::shared_ptr<Image>, std::string> held_image(PageOpContext& context, const Args& args,
                                                                std::string_view key) {
  auto id = args.get<std::uint64_t>(key);
  if (!id) return kavro::unexpected(id.error());
  return context.app.resources().get<Image>(context.caller.label(), *id);
}

}  // namespace

std::optional<PageOpResult> run_image_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "new") {
    auto rgba = args.get<std::vector<std::uint8_t>>("rgba");
    if (!rgba) return kavro::unexpected(rgba.error());
    auto width = args.get<std::uint64_t>("width");
    if (!width) return kavro::unexpected(width.error());
    auto height = args.get<std::uint64_t>("height");
    if (!height) return kavro::unexpected(height.error());
    return hold(context, image_from_rgba(std::move(*rgba), *width, *height));
  }
  if (op == "from_bytes") {
    auto bytes = args.get<std::vector<std::uint8_t>>("bytes");
    if (!bytes) return kavro::unexpected(bytes.error());
    return hold(context, image_decode(*bytes));
  }
  if (op == "from_path") {
    auto path = args.get<std::string>("path");
    if (!path) return kavro::unexpected(path.error());
    return hold(context, image_from_file(*path));
  }
  // Unknown names leave here, before "rid" is read, so they count as not implemented rather than
  // as a bad argument.
  if (op != "size" && op != "rgba") return std::nullopt;
  auto image = held_image(context, args, "rid");
  if (!image) return kavro::unexpected(image.error());
  if (op == "size") return Json{{"width", (*image)->width()}, {"height", (*image)->height()}};
  return Json((*image)->rgba());
}

}  // namespace kavro::fw::detail
