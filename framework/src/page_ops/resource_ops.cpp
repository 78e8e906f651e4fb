// Closing any object that a page holds by number.
#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

std::optional<PageOpResult> run_resources_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op != "close") return std::nullopt;
  auto id = args.get<std::uint64_t>("rid");
  if (!id) return kavro::unexpected(id.error());
  auto closed = context.app.resources().close(context.caller.label(), *id);
  if (!closed) return kavro::unexpected(closed.error());
  return Json(nullptr);
}

}  // namespace kavro::fw::detail
