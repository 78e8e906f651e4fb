#pragma once
// One window with its web view, the bridge state of its documents and its event hooks.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document_keys.hpp"
#include "gobject_ptr.hpp"
#include "kavro/fw/app_config.hpp"
#include "kavro/fw/window.hpp"
#include "reply_channel.hpp"

namespace kavro::fw::detail {

class AppCore;

// The page object's one message channel.
inline constexpr char kMessageHandlerName[] = "kavroShell";

inline void unref_user_script(WebKitUserScript* script) { webkit_user_script_unref(script); }
using user_script_ptr = handle<WebKitUserScript, unref_user_script>;

class WindowCore : public std::enable_shared_from_this<WindowCore> {
 public:
  static kavro::expected<std::shared_ptr<WindowCore>, WindowError> create(AppCore& app,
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

  // Who is calling: the window's label and the origin of the committed top-level document,
  // parsed once per commit.
  const Caller& caller() const;

  void load(const Address& address);
  void load_uri(std::string uri);  // waits for a running clearing of browsing data
  void load_html(std::string html, std::string base_url);
  void clear_browsing_data();

  void add_listener(const std::string& event, std::uint64_t id);
  void remove_listener(const std::string& event, std::uint64_t id);
  bool listens(const std::string& event) const;
  void deliver(const std::string& event, const std::string& payload);  // payload: JSON text

  std::vector<std::function<void(bool)>> focus_handlers;
  std::function<bool(const Window::LoadFailure&)> load_failed_handler;
  std::vector<std::function<void(bool, int)>> navigation_handlers;
  std::vector<std::function<void()>> process_ended_handlers;

 private:
  WindowCore(AppCore& app, WindowOptions options);
  kavro::expected<void, WindowError> build();
  void install_scripts();
  void on_commit();
  void on_message(JSCValue* message, WebKitScriptMessageReply* reply);
  void process(JSCValue* message, WebKitScriptMessageReply* reply);
  void report_navigation(bool success, int status);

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

  AppCore& app_;
  std::string label_;
  WindowOptions options_;
  bool closed_ = false;
  g_object_ptr<GtkWindow> window_;
  g_object_ptr<WebKitWebView> view_;
  g_object_ptr<WebKitUserContentManager> content_;
  std::vector<user_script_ptr> scripts_;
  DocumentKeys keys_;
  Caller committed_caller_;
  // Replies of calls with a wrong key: kept, never answered, so their promises stay pending.
  std::vector<reply_ptr> unanswered_;
  // Calls carrying the pending key, waiting for the commit of their document.
  std::vector<std::pair<g_object_ptr<JSCValue>, reply_ptr>> early_;
  std::map<std::string, std::set<std::uint64_t>> listeners_;
  bool load_failed_ = false;
  std::optional<int> certificate_status_;
  int clearing_ = 0;
  std::vector<std::function<void()>> after_clearing_;
  bool was_active_ = false;
  std::vector<signal_connection> signals_;
};

}  // namespace kavro::fw::detail
