#pragma once
// A handle of one labelled window with its web view.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kavro/base/expected.hpp"
#include "kavro/fw/types.hpp"
#include "kavro/url/url.hpp"

namespace kavro::fw {

namespace detail {
class WindowCore;
}

// Cheap to copy. Every call must be made on the main thread unless marked otherwise; a
// handle of a window that has been closed answers every operation with an error.
class Window {
 public:
  struct LoadFailure {
    std::string failing_uri;
    // 0 unknown, 1 certificate common name incorrect, 2 certificate expired, 3 client
    // certificate contains errors, 4 certificate revoked, 5 certificate invalid, 6 server
    // unreachable, 7 timeout, 8 invalid server response, 9 connection aborted, 10 connection
    // reset, 11 disconnected, 12 cannot connect, 13 host name not resolved, 14 operation
    // canceled, 15 redirect failed, 16 unexpected error.
    int web_error_status = 0;
  };

  const std::string& label() const;  // thread-safe
  kavro::expected<kavro::url::Url, WindowError> current_url() const;

  kavro::expected<void, WindowError> show();
  kavro::expected<void, WindowError> set_focus();
  kavro::expected<void, WindowError> close();
  kavro::expected<void, WindowError> maximize();
  kavro::expected<void, WindowError> unmaximize();
  kavro::expected<void, WindowError> center();
  kavro::expected<void, WindowError> set_size(Size size);
  kavro::expected<void, WindowError> set_min_size(std::optional<Size> size);
  kavro::expected<void, WindowError> set_fullscreen(bool on);
  kavro::expected<void, WindowError> set_decorations(bool on);
  kavro::expected<void, WindowError> set_title(std::string title);
  kavro::expected<bool, WindowError> is_maximized() const;
  kavro::expected<bool, WindowError> is_fullscreen() const;

  kavro::expected<void, WindowError> navigate(const kavro::url::Url& url);
  // Replaces the current page; used for the offline page.
  kavro::expected<void, WindowError> load_html(std::string html, std::string base_url);
  // Cookies, storage and caches of the web view's data manager. A navigation requested
  // before the clearing has finished waits for it, so it never carries the old data.
  kavro::expected<void, WindowError> clear_all_browsing_data();

  void on_focus_changed(std::function<void(bool focused)> handler);
  // The handler returns true to suppress the web view's own error page (it then usually
  // calls load_html).
  void set_load_failed_handler(std::function<bool(const LoadFailure&)> handler);
  void on_navigation_completed(std::function<void(bool success, int web_error_status)> handler);
  // The web view's page process ended without being asked to (it crashed, was killed or
  // ran out of memory): the view stays blank until something is loaded again.
  void on_web_process_ended(std::function<void()> handler);

  // Thread-safe: runs `work` with `window` on the main thread. The handle travels with the
  // work, so a thread that hands its last handle over this way never releases the window
  // itself.
  static void post(Window window, std::function<void(Window&)> work);

  // The WebKitWebView behind the window, for platform code that needs it.
  void* native_web_view() const;

  // Made by the framework only.
  explicit Window(std::shared_ptr<detail::WindowCore> core);

 private:
  std::shared_ptr<detail::WindowCore> core_;
};

}  // namespace kavro::fw
