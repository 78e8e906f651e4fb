// The window, web-view and application commands through a real page under Xvfb, whose
// one screen is 1280 x 800 and has no window manager.
#include "call_table.hpp"

namespace kavro::fw {
namespace {

using testing::err;
using testing::ok;
using testing::ok_like;
using testing::ok_subset;
using testing::PageCall;

TEST(WindowOps, WindowWebViewAndApplicationQueriesAnswerThePage) {
  const Json point{{"x", 0}, {"y", 0}};
  const Json size{{"width", 0}, {"height", 0}};
  const Json screen{{"position", {{"x", 0}, {"y", 0}}}, {"size", {{"width", 1280}, {"height", 800}}}, {"scale_factor", 1.0}};
  const std::vector<PageCall> calls = {
      {"window.list", Json::object(), ok(Json::array({"main"}))},
      {"window.title", Json::object(), ok("Call table")},
      {"window.title", {{"label", "main"}}, ok("Call table")},
      {"window.theme", Json::object(), ok("light")},
      {"window.scale_factor", Json::object(), ok(1.0)},
      {"window.inner_size", Json::object(), ok_like(size)},
      {"window.outer_size", Json::object(), ok_like(size)},
      {"window.inner_position", Json::object(), ok_like(point)},
      {"window.outer_position", Json::object(), ok_like(point)},
      {"window.current_monitor", Json::object(), ok_subset(screen)},
      {"window.primary_monitor", Json::object(), ok_subset(screen)},
      {"window.available_monitors", Json::object(), ok_subset(Json::array({screen}))},
      {"window.monitor_from_point", {{"x", 640}, {"y", 400}}, ok_subset(screen)},
      {"window.monitor_from_point", {{"x", 5000}, {"y", 10}}, ok(nullptr)},
      {"window.monitor_from_point", {{"x", 1e300}, {"y", -1e300}}, ok(nullptr)},
      {"move_pointer", {{"x", 123}, {"y", 45}}, ok(true)},
      {"window.cursor_position", Json::object(), ok({{"x", 123}, {"y", 45}})},
      {"window.activity_name", Json::object(), ok(nullptr)},
      {"window.scene_identifier", Json::object(), ok(nullptr)},
      {"window.is_fullscreen", Json::object(), ok(false)},
      {"window.is_minimized", Json::object(), ok(false)},
      {"window.is_maximized", Json::object(), ok(false)},
      {"window.is_focused", Json::object(), ok_like(true)},
      {"window.is_decorated", Json::object(), ok(true)},
      {"window.is_resizable", Json::object(), ok(true)},
      {"window.is_maximizable", Json::object(), ok(true)},
      {"window.is_minimizable", Json::object(), ok(true)},
      {"window.is_closable", Json::object(), ok(true)},
      {"window.is_visible", Json::object(), ok(true)},
      {"window.is_enabled", Json::object(), ok(true)},
      {"window.is_always_on_top", Json::object(), ok(false)},
      {"window.toggle_maximize", Json::object(), ok(nullptr)},
      {"window.title", {{"label", "nowhere"}}, err("window not found: nowhere")},
      {"window.is_visible", {{"label", 5}}, err("invalid args `label` for command `window.is_visible`: expected a string")},
      {"window.monitor_from_point", {{"x", "left"}, {"y", 1}},
       err("invalid args `x` for command `window.monitor_from_point`: expected a number")},

      {"webview.list", Json::object(), ok(Json::array({{{"label", "main"}, {"window_label", "main"}}}))},
      {"webview.position", Json::object(), ok_like(point)},
      {"webview.size", Json::object(), ok_like(size)},
      {"webview.toggle_devtools", Json::object(), ok(nullptr)},
      {"webview.toggle_devtools", Json::object(), ok(nullptr)},
      {"webview.size", {{"label", "nowhere"}}, err("window not found: nowhere")},

      {"app.name", Json::object(), ok("Fw-test")},
      {"app.version", Json::object(), ok("9.8.7")},
      {"app.identifier", Json::object(), ok("fw test")},
      {"app.framework_version", Json::object(), ok("1.0.0")},
      {"app.bundle_type", Json::object(), ok(nullptr)},
      {"app.supports_multiple_windows", Json::object(), ok(true)},
      {"app.register_listener", {{"event", "resumed"}, {"handler", 3}}, ok(3)},
      {"app.remove_listener", {{"event", "resumed"}, {"id", 3}}, ok(nullptr)},
      {"app.register_listener", {{"event", "resumed"}}, err("invalid args `handler` for command `app.register_listener`: missing required key")},

      {"tray.new", Json::object(), err("plugin tray not found")},
      {"tray.set_tooltip", {{"rid", 1}, {"tooltip", "x"}}, err("plugin tray not found")},
  };
  Json replies = testing::run_page_calls(calls, [](CommandCall& call) {
    if (call.name() != "move_pointer") return false;
    auto x = call.args().get<std::uint64_t>("x");
    auto y = call.args().get<std::uint64_t>("y");
    call.resolve(x && y && testing::run_xdotool({"mousemove", std::to_string(*x), std::to_string(*y)}));
    return true;
  });
  testing::expect_replies(calls, replies);
}

}  // namespace
}  // namespace kavro::fw
