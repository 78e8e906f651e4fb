/*
 * Answers the page's event operations by passing them to the calling page's bridge or to the
 * application. Listening and unlistening go through context.bridge and emitting goes through
 * context.app. Arguments are read before the call that acts, so a bad one leaves everything as it
 * was.
 */
#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "page_bridge.hpp"

namespace kavro::fw::detail {

std::optional<PageOpResult> run_event_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "listen") {
    auto event = args.get<std::string>("event");
    if (!event) return kavro::unexpected(event.error());
    auto id = args.get<std::uint64_t>("handler");
    if (!id) return kavro::unexpected(id.error());
    // The page chooses the handler number and gets it back as the answer; unlisten later takes
    // that number under the key "id".
    context.bridge.add_listener(*event, *id);
    return Json(*id);
  }
  if (op == "unlisten") {
    auto event = args.get<std::string>("event");
    if (!event) return kavro::unexpected(event.error());
    auto id = args.get<std::uint64_t>("id");
    if (!id) return kavro::unexpected(id.error());
    context.bridge.remove_listener(*event, *id);
    return Json(nullptr);
  }
  if (op == "emit" || op == "emit_to") {
    // Stays empty for a plain emit, which then passes a null target; emit_to fills it with the
    // label.
    std::optional<std::string> target;
    if (op == "emit_to") {
      auto label = args.get<std::string>("target");
      if (!label) return kavro::unexpected(label.error());
      target = std::move(*label);
    }
    auto event = args.get<std::string>("event");
    if (!event) return kavro::unexpected(event.error());
    auto payload = args.get_optional<Json>("payload");
    if (!payload) return kavro::unexpected(payload.error());
    context.app.emit(target ? &*target : nullptr, *event, payload_text(payload->value_or(Json(nullptr))));
    return Json(nullptr);
  }
  return std::nullopt;
}

}  // namespace kavro::fw::detail
