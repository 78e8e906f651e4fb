// Reading a streamed reply: the page fetches it piece by piece.
#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

std::optional<PageOpResult> run_channel_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op != "fetch") return std::nullopt;
  auto id = args.get<std::uint64_t>("id");
  if (!id) return kavro::unexpected(id.error());
  auto piece = context.app.channels().fetch(context.caller.label(), *id);
  if (!piece) return kavro::unexpected(piece.error());
  return Json{{"data", std::move(piece->data)}, {"more", piece->more}};
}

}  // namespace kavro::fw::detail
