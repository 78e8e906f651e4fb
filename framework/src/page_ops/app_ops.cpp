// The application's information and its application-event listeners.
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

// The version of this web-view layer, which pages may compare against what they expect.
constexpr std::string_view kFrameworkVersion = "1.0.0";

// How the running program was installed: an AppImage says so in its environment; a program
// under /usr came from the system's package, which is a .deb for this application. A
// program run from anywhere else (a build tree) has no bundle.
Json bundle_type() {
  if (const char* image = std::getenv("APPIMAGE"); image && *image) return Json("appimage");
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && self.string().starts_with("/usr/")) return Json("deb");
  return Json(nullptr);
}

}  // namespace

std::optional<PageOpResult> run_app_op(PageOpContext& context, std::string_view op, const Args& args) {
  const AppConfig& config = context.app.config();
  if (op == "name") return Json(config.product_name);
  if (op == "version") return Json(config.version);
  if (op == "identifier") return Json(config.identifier);
  if (op == "framework_version") return Json(kFrameworkVersion);
  if (op == "bundle_type") return bundle_type();
  if (op == "supports_multiple_windows") return Json(true);
  // Application events travel like any other event, so their listeners are kept alike.
  if (op == "register_listener") return run_event_op(context, "listen", args);
  if (op == "remove_listener") return run_event_op(context, "unlisten", args);
  return std::nullopt;
}

}  // namespace kavro::fw::detail
