#pragma once
// The application behind the public handle: the GTK application, the web context shared by
// every web view, the windows and the call dispatch.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "call_router.hpp"
#include "gobject_ptr.hpp"
#include "kavro/fw/application.hpp"
#include "window_icon.hpp"

namespace kavro::fw::detail {

class WindowCore;
class ReplyChannel;

// An event payload as the JSON text that pages receive; invalid UTF-8 is replaced.
std::string payload_text(const Json& payload);

class AppCore final : private CallRouter {
 public:
  AppCore(AppConfig config, ApplicationBuilder::Setup setup, CommandHandler handler);
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;
  ~AppCore();

  kavro::expected<void, std::string> init();
  void attach(Application* app) { app_ = app; }
  Application& app() { return *app_; }

  int run();
  void request_exit(int code);  // main thread
  // Main thread; `payload` is JSON text.
  void emit(const std::string* label, const std::string& event, const std::string& payload);

  kavro::expected<Window, WindowError> create_window(WindowOptions options);
  std::shared_ptr<WindowCore> find(std::string_view label) const;
  const std::vector<std::shared_ptr<WindowCore>>& window_list() const { return windows_; }


  bool manage(std::type_index type, std::shared_ptr<void> state);
  std::shared_ptr<void> state(std::type_index type) const;

  // Work posted for this application runs only while it still exists; idle work left in
  // the default main context after it was destroyed is dropped.
  void post(std::function<void(AppCore&)> work);

  const AppConfig& config() const { return config_; }
  TaskRuntime& tasks() { return *tasks_; }
  GtkApplication* gtk_app() const { return gtk_app_.get(); }
  WebKitWebContext* web_context() const { return web_context_.get(); }
  WebKitNetworkSession* network_session() const { return network_session_; }

 private:
  static void on_activate(GApplication* gapp, gpointer self);
  static void on_window_removed(GtkApplication* gapp, GtkWindow* window, gpointer self);
  void run_setup();

  // The permission check of a call whose key was verified.
  bool permitted(std::string_view command, const Caller& caller) const override;
  // A permitted call: to the page operation of its group, or to the command handler.
  void dispatch(PageBridge& from, std::string command, Args args,
                std::shared_ptr<ReplyChannel> reply) override;

  AppConfig config_;
  ApplicationBuilder::Setup setup_;
  CommandHandler handler_;
  Application* app_ = nullptr;
  g_object_ptr<GtkApplication> gtk_app_;
  g_object_ptr<WebKitWebContext> web_context_;
  WebKitNetworkSession* network_session_ = nullptr;  // the default session, owned by WebKit
  signal_connection activate_;
  signal_connection window_removed_;
  std::unique_ptr<DefaultWindowIcon> icon_;
  std::vector<std::shared_ptr<WindowCore>> windows_;
  mutable std::mutex states_mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  std::optional<int> exit_code_;
  std::shared_ptr<AppCore*> alive_ = std::make_shared<AppCore*>(this);
  // Last, so its threads are joined before anything they might reach is destroyed.
  std::unique_ptr<TaskRuntime> tasks_;
};

}  // namespace kavro::fw::detail
