#include "offline_page_view.hpp"

#include <memory>

#include "kavro/url/url.hpp"

namespace kavro::shell {
namespace {

constexpr int kStatusUnknown = 0;
constexpr int kStatusOperationCanceled = 14;

// The window is found by its label each time: a handle kept in its own handler would
// keep the window alive for ever.
void show_offline_page(fw::Application& app, const std::string& label, const OfflinePageText& text,
                       int web_error_status) {
  auto window = app.window(label);
  if (!window) return;
  // A failure leaves the window as it is; the next failed load tries again.
  (void)window->load_html(offline_page_html(text, web_error_status), "");
}

// The engine declines an address it cannot show (mailto:, tel:, an unknown scheme) with a
// failed load: no server was out of reach, and the page stays as it was unless the
// engine's own error page replaces it.
bool is_web_address(const std::string& address) {
  auto url = url::parse(address);
  return !url || url->scheme() == "http" || url->scheme() == "https";
}

}  // namespace

void prepare_main_webview(fw::Application& app, fw::Window window, OfflinePageText text) {
  auto shared = std::make_shared<const OfflinePageText>(std::move(text));
  const std::string label = window.label();
  window.set_load_failed_handler([&app, label, shared](const fw::Window::LoadFailure& failure) {
    if (failure.web_error_status == kStatusOperationCanceled) return false;
    if (!is_web_address(failure.failing_uri)) return true;
    show_offline_page(app, label, *shared, failure.web_error_status);
    return true;
  });
  window.on_web_process_ended([&app, label, shared] { show_offline_page(app, label, *shared, kStatusUnknown); });
}

}  // namespace kavro::shell
