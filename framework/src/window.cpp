/*
 * Forwards window operations to a shared WindowCore and to GTK, and returns failures as values.
 * Most operations first ask whether the core is closed and give the same error if it is, so a
 * handle may outlive its window. Handlers are stored on the core and run from its signal
 * callbacks, while post carries a window over to work that runs on the main thread.
 */
#include "kavro/fw/window.hpp"

#include "gtk_shim.hpp"
#include "main_thread.hpp"
#include "window_core.hpp"
#include "window_geometry.hpp"

namespace kavro::fw {

namespace {

const WindowError kClosed{"the window is closed"};

using detail::to_pixels;

}  // namespace

Window::Window(std::shared_ptr<detail::WindowCore> core) : core_(std::move(core)) {}

const std::string& Window::label() const { return core_->label(); }

// Null once the window is closed, so callers must check before they use it.
void* Window::native_web_view() const { return core_->closed() ? nullptr : core_->web_view(); }

// Returns from the enclosing method, so it fits only methods whose result is an expected with a
// WindowError.
#define KAVRO_FW_REQUIRE_OPEN() \
  if (core_->closed()) return kavro::unexpected(kClosed)

// This may already be the address of a load in progress; committed_url gives the one the bridge
// holds for the committed document.
kavro::expected<kavro::url::Url, WindowError> Window::current_url() const {
  KAVRO_FW_REQUIRE_OPEN();
  const char* uri = webkit_web_view_get_uri(core_->web_view());
  if (!uri) return kavro::unexpected(WindowError{"the web view has no address"});
  auto url = kavro::url::parse(uri);
  if (!url) return kavro::unexpected(WindowError{"the web view's address cannot be parsed: " + url.error()});
  return std::move(*url);
}

kavro::expected<kavro::url::Url, WindowError> Window::committed_url() const {
  KAVRO_FW_REQUIRE_OPEN();
  const auto& url = core_->bridge().committed_url();
  if (!url) return kavro::unexpected(WindowError{"no document of the web view has committed"});
  // Returned as a copy, since the bridge's value changes with a later commit.
  return *url;
}

kavro::expected<void, WindowError> Window::show() {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_present(core_->gtk_window());
  return {};
}

kavro::expected<void, WindowError> Window::set_focus() {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_present(core_->gtk_window());
  // Presenting activates the window; this puts the keyboard into the page.
  gtk_widget_grab_focus(GTK_WIDGET(core_->web_view()));
  return {};
}

kavro::expected<void, WindowError> Window::close() {
  KAVRO_FW_REQUIRE_OPEN();
  // A request, like the title bar's close button: a close-request handler can still refuse it, so
  // success does not mean that the window is gone.
  gtk_window_close(core_->gtk_window());
  return {};
}

kavro::expected<void, WindowError> Window::maximize() {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_maximize(core_->gtk_window());
  return {};
}

kavro::expected<void, WindowError> Window::unmaximize() {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_unmaximize(core_->gtk_window());
  return {};
}

kavro::expected<void, WindowError> Window::center() {
  KAVRO_FW_REQUIRE_OPEN();
  // GTK 4 leaves the placement of windows to the window manager; there is no call for it.
  return kavro::unexpected(WindowError{"centring a window is not supported on this platform"});
}

kavro::expected<void, WindowError> Window::set_size(Size size) {
  KAVRO_FW_REQUIRE_OPEN();
  // Negated comparisons also reject NaN: NaN > 0 is false, whereas a test for width <= 0 would let
  // it pass.
  if (!(size.width > 0) || !(size.height > 0)) {
    return kavro::unexpected(WindowError{"a window size must be positive"});
  }
  gtk_window_set_default_size(core_->gtk_window(), to_pixels(size.width), to_pixels(size.height));
  return {};
}

kavro::expected<void, WindowError> Window::set_min_size(std::optional<Size> size) {
  KAVRO_FW_REQUIRE_OPEN();
  // GTK takes -1 as no request, so an empty size lifts an earlier minimum. The limit is put on the
  // web view, and the window cannot become smaller than its child asks for.
  int width = size ? to_pixels(size->width) : -1;
  int height = size ? to_pixels(size->height) : -1;
  gtk_widget_set_size_request(GTK_WIDGET(core_->web_view()), width, height);
  return {};
}

kavro::expected<void, WindowError> Window::set_fullscreen(bool on) {
  KAVRO_FW_REQUIRE_OPEN();
  if (on) {
    gtk_window_fullscreen(core_->gtk_window());
  } else {
    gtk_window_unfullscreen(core_->gtk_window());
  }
  return {};
}

kavro::expected<void, WindowError> Window::set_decorations(bool on) {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_set_decorated(core_->gtk_window(), on);
  return {};
}

kavro::expected<void, WindowError> Window::set_title(std::string title) {
  KAVRO_FW_REQUIRE_OPEN();
  gtk_window_set_title(core_->gtk_window(), title.c_str());
  return {};
}

kavro::expected<bool, WindowError> Window::is_maximized() const {
  KAVRO_FW_REQUIRE_OPEN();
  return gtk_window_is_maximized(core_->gtk_window()) != FALSE;
}

kavro::expected<bool, WindowError> Window::is_fullscreen() const {
  KAVRO_FW_REQUIRE_OPEN();
  return gtk_window_is_fullscreen(core_->gtk_window()) != FALSE;
}

kavro::expected<bool, WindowError> Window::is_focused() const {
  KAVRO_FW_REQUIRE_OPEN();
  return gtk_window_is_active(core_->gtk_window()) != FALSE;
}

kavro::expected<std::string, WindowError> Window::title() const {
  KAVRO_FW_REQUIRE_OPEN();
  // GTK gives null when no title was set, and a std::string must not be built from null.
  const char* title = gtk_window_get_title(core_->gtk_window());
  return std::string(title ? title : "");
}

kavro::expected<double, WindowError> Window::scale_factor() const {
  KAVRO_FW_REQUIRE_OPEN();
  return detail::window_scale_factor(core_->gtk_window());
}

// Measures the web view, so the title bar is not counted. Widget sizes are in logical pixels; at a
// scale of 1.5, a view 800 wide gives 1200.
kavro::expected<Size, WindowError> Window::inner_size() const {
  KAVRO_FW_REQUIRE_OPEN();
  double scale = detail::window_scale_factor(core_->gtk_window());
  GtkWidget* view = GTK_WIDGET(core_->web_view());
  return Size{gtk_widget_get_width(view) * scale, gtk_widget_get_height(view) * scale};
}

kavro::expected<void, WindowError> Window::navigate(const kavro::url::Url& url) {
  KAVRO_FW_REQUIRE_OPEN();
  core_->load_uri(url.href());
  return {};
}

kavro::expected<void, WindowError> Window::load_html(std::string html, std::string base_url) {
  KAVRO_FW_REQUIRE_OPEN();
  core_->load_html(std::move(html), std::move(base_url));
  return {};
}

// Returns before the data is gone. Loads asked for meanwhile are held by the core until clearing
// ends.
kavro::expected<void, WindowError> Window::clear_all_browsing_data() {
  KAVRO_FW_REQUIRE_OPEN();
  core_->clear_browsing_data();
  return {};
}

#undef KAVRO_FW_REQUIRE_OPEN

void Window::post(Window window, std::function<void(Window&)> work) {
  // The lambda owns the window handle, which keeps the core alive until the work has run. The
  // window may close before that, and the work then gets the closed error from its calls.
  detail::post_to_main([window = std::move(window), work = std::move(work)]() mutable {
    work(window);
  });
}

void Window::on_focus_changed(std::function<void(bool focused)> handler) {
  core_->focus_handlers.push_back(std::move(handler));
}

// There is one slot, so a later handler replaces the earlier one, whereas the other registrations
// add to a list. A true result suppresses WebKit's own error page.
void Window::set_load_failed_handler(std::function<bool(const LoadFailure&)> handler) {
  core_->load_failed_handler = std::move(handler);
}

void Window::on_navigation_completed(std::function<void(bool success, int web_error_status)> handler) {
  core_->navigation_handlers.push_back(std::move(handler));
}

void Window::on_web_process_ended(std::function<void()> handler) {
  core_->process_ended_handlers.push_back(std::move(handler));
}

}  // namespace kavro::fw
