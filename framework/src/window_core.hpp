#pragma once
// One window with its web view: the one place where the window and its web view are
// driven through the toolkit. Its page bridge is a piece of its own.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "call_router.hpp"
#include "gobject_ptr.hpp"
#include "kavro/fw/window.hpp"
#include "page_bridge.hpp"
#include "page_front.hpp"

namespace kavro::fw::detail {

inline void unref_user_script(WebKitUserScript* script) { webkit_user_script_unref(script); }
using user_script_ptr = handle<WebKitUserScript, unref_user_script>;

// What a window is made in: the toolkit's application, the shared web context and
// session, and the router of its page's calls.
struct WindowHost {
  GtkApplication* gtk_app;
  WebKitWebContext* web_context;
  WebKitNetworkSession* network_session;
  CallRouter& router;
};

class WindowCore : public std::enable_shared_from_this<WindowCore>, private PageFront {
 public:
  static kavro::expected<std::shared_ptr<WindowCore>, WindowError> create(const WindowHost& host,
                                                                          WindowOptions options);
  WindowCore(const WindowCore&) = delete;
  WindowCore& operator=(const WindowCore&) = delete;
  ~WindowCore();

  const std::string& label() const { return label_; }
  // The toolkit let go of the window: every later operation is refused.
  void mark_closed();
  bool closed() const { return closed_; }
  GtkWindow* gtk_window() const { return window_.get(); }
  WebKitWebView* web_view() const { return view_.get(); }
  PageBridge& bridge() { return bridge_; }
  const PageBridge& bridge() const { return bridge_; }

  void load(const Address& address);
  void load_uri(std::string uri);  // waits for a running clearing of browsing data
  void load_html(std::string html, std::string base_url);
  void clear_browsing_data();

  std::vector<std::function<void(bool)>> focus_handlers;
  std::function<bool(const Window::LoadFailure&)> load_failed_handler;
  std::vector<std::function<void(bool, int)>> navigation_handlers;
  std::vector<std::function<void()>> process_ended_handlers;

 private:
  WindowCore(const WindowHost& host, WindowOptions options);
  kavro::expected<void, WindowError> build(const WindowHost& host);
  void report_navigation(bool success, int status);

  void set_page_scripts(const std::vector<std::string>& sources) override;
  void run_page_script(const std::string& source) override;
  Window window_handle() override;

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self);
  static gboolean on_tls_failed(WebKitWebView*, gchar* uri, GTlsCertificate*,
                                GTlsCertificateFlags errors, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static void on_active_changed(GObject*, GParamSpec*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);

  std::string label_;
  WindowOptions options_;
  bool closed_ = false;
  g_object_ptr<GtkWindow> window_;
  g_object_ptr<WebKitWebView> view_;
  g_object_ptr<WebKitUserContentManager> content_;
  std::vector<user_script_ptr> scripts_;
  PageBridge bridge_;
  bool load_failed_ = false;
  std::optional<int> certificate_status_;
  int clearing_ = 0;
  std::vector<std::function<void()>> after_clearing_;
  bool was_active_ = false;
  std::vector<signal_connection> signals_;
};

}  // namespace kavro::fw::detail
