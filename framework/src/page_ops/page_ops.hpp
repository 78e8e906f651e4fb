#pragma once
// The framework's own page operations, named "<group>.<op>".
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/fw/args.hpp"
#include "kavro/fw/types.hpp"
#include "kavro/fw/window.hpp"

namespace kavro::fw::detail {

class AppCore;
class PageBridge;

struct PageOpContext {
  AppCore& app;
  PageBridge& bridge;  // of the calling page
  Window caller;
};

using PageOpResult = kavro::expected<Json, std::string>;

// The group of a framework operation name, or nullopt for the application's own commands.
std::optional<std::string_view> page_op_group(std::string_view command);

// Runs the operation; nullopt when nothing implements it (no facility for the group).
std::optional<PageOpResult> run_page_op(PageOpContext& context, std::string_view group,
                                        std::string_view op, const Args& args);

std::optional<PageOpResult> run_app_op(PageOpContext& context, std::string_view op, const Args& args);
std::optional<PageOpResult> run_event_op(PageOpContext& context, std::string_view op, const Args& args);
std::optional<PageOpResult> run_window_op(PageOpContext& context, std::string_view op, const Args& args);
std::optional<PageOpResult> run_webview_op(PageOpContext& context, std::string_view op, const Args& args);
std::optional<PageOpResult> run_path_op(PageOpContext& context, std::string_view op, const Args& args);

}  // namespace kavro::fw::detail
