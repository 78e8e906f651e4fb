/*
 * Splits a command name into group and operation, and sends the operation to the function for its
 * group. Both steps use nullopt for "not ours", so a caller can tell that apart from an operation
 * that ran and failed.
 */
#include "page_ops/page_ops.hpp"

#include <array>

#include "app_core.hpp"

namespace kavro::fw::detail {

namespace {
// "channel" holds only the internal fetch command of streamed replies.
constexpr std::array<std::string_view, 10> kGroups{"app",       "channel", "event",   "image",  "menu",
                                                   "path",      "resources", "tray", "webview", "window"};
}  // namespace

// Cuts at the first dot: "window.title" gives "window", while "greet" and "foo.bar" give nullopt.
// The view returned comes from the static table, so it outlives the command string.
std::optional<std::string_view> page_op_group(std::string_view command) {
  auto dot = command.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view group = command.substr(0, dot);
  for (auto known : kGroups) {
    if (group == known) return known;
  }
  return std::nullopt;
}

std::optional<PageOpResult> run_page_op(PageOpContext& context, std::string_view group,
                                        std::string_view op, const Args& args) {
  if (group == "app") return run_app_op(context, op, args);
  if (group == "event") return run_event_op(context, op, args);
  if (group == "window") return run_window_op(context, op, args);
  if (group == "webview") return run_webview_op(context, op, args);
  if (group == "path") return run_path_op(context, op, args);
  if (group == "image") return run_image_op(context, op, args);
  if (group == "resources") return run_resources_op(context, op, args);
  if (group == "menu") return run_menu_op(context, op, args);
  if (group == "channel") return run_channel_op(context, op, args);
  // Reached by a group that is listed above but has no branch here, such as "tray".
  return std::nullopt;
}

}  // namespace kavro::fw::detail
