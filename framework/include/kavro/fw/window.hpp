#pragma once
// A handle of one labelled window with its web view.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kavro/base/expected.hpp"
#include "kavro/fw/types.hpp"
#include "kavro/fw/web_error_status.hpp"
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
    // A WebErrorStatus number.
    int web_error_status = 0;
  };

  const std::string& label() const;  // thread-safe
  // The web view's live address: it moves to the next page as soon as a navigation starts.
  kavro::expected<kavro::url::Url, WindowError> current_url() const;
  // The address of the top-level document that committed last, recorded at its commit, so
  // it stays the calling document's while a navigation is pending; an error before the
  // first commit.
  kavro::expected<kavro::url::Url, WindowError> committed_url() const;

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
  kavro::expected<bool, WindowError> is_focused() const;
  kavro::expected<std::string, WindowError> title() const;
  // Physical pixels per logical pixel; fractional where the toolkit knows it.
  kavro::expected<double, WindowError> scale_factor() const;
  // The web view's size in physical pixels, as a page measures its screen.
  kavro::expected<Size, WindowError> inner_size() const;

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
