#include "app_core.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "local_scheme.hpp"
#include "main_thread.hpp"
#include "page_ops/page_ops.hpp"
#include "reply_channel.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

AppCore::AppCore(AppConfig config, ApplicationBuilder::Setup setup, CommandHandler handler)
    : config_(std::move(config)),
      setup_(std::move(setup)),
      handler_(std::move(handler)),
      tasks_(std::make_unique<TaskRuntime>()) {}

AppCore::~AppCore() {
  // Workers finish before the windows and the loop they may post to go away.
  tasks_.reset();
  activate_.disconnect();
  for (const auto& window : std::vector(windows_)) gtk_window_destroy(window->gtk_window());
  window_removed_.disconnect();
  for (const auto& window : windows_) window->mark_closed();
  windows_.clear();
}

kavro::expected<void, std::string> AppCore::init() {
  const char* id = g_application_id_is_valid(config_.identifier.c_str()) ? config_.identifier.c_str() : nullptr;
  // Not unique: a second start is a process of its own, not a message to the first.
  gtk_app_ = g_object_ptr<GtkApplication>::adopt(gtk_application_new(id, G_APPLICATION_NON_UNIQUE));
  if (!gtk_app_) return kavro::unexpected(std::string("the application cannot be created"));
  activate_ = connect_signal(gtk_app_.get(), "activate", on_activate, this);
  window_removed_ = connect_signal(gtk_app_.get(), "window-removed", on_window_removed, this);

  menus_ = std::make_unique<MenuFacility>(
      gtk_app_.get(),
      [this](const MenuNode& item) {
        emit(&item.owner(), "menu.activated", payload_text(Json{{"id", item.id()}, {"rid", item.resource_id}}));
      },
      [this](PredefinedAction action) {
        // Later, out of the menu's own activation: closing a window releases its menus.
        post([action](AppCore& core) { core.run_predefined(action); });
      });

  web_context_ = g_object_ptr<WebKitWebContext>::adopt(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, nullptr)));
  if (!web_context_) return kavro::unexpected(std::string("the web context cannot be created"));
  register_local_scheme(web_context_.get(), &config_.local_assets);
  network_session_ = webkit_network_session_get_default();
  if (!network_session_) return kavro::unexpected(std::string("the network session cannot be created"));
  return {};
}

int AppCore::run() {
  int status = g_application_run(G_APPLICATION(gtk_app_.get()), 0, nullptr);
  return exit_code_.value_or(status);
}

void AppCore::on_activate(GApplication*, gpointer data) {
  static_cast<AppCore*>(data)->run_setup();
}

void AppCore::run_setup() {
  if (!setup_) return;
  auto setup = std::move(setup_);
  setup_ = nullptr;
  std::string icon_name = config_.identifier.empty() ? std::string("kavro-window") : config_.identifier;
  icon_ = std::make_unique<DefaultWindowIcon>(config_.default_window_icon_rgba16, icon_name);
  auto done = setup(*app_);
  if (!done) {
    icon_.reset();
    std::fprintf(stderr, "error while running the application set-up step: %s\n", done.error().c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

void AppCore::post(std::function<void(AppCore&)> work) {
  post_to_main([alive = std::weak_ptr<AppCore*>(alive_), work = std::move(work)] {
    if (auto core = alive.lock()) work(**core);
  });
}

void AppCore::request_exit(int code) {
  exit_code_ = code;
  g_application_quit(G_APPLICATION(gtk_app_.get()));
}

std::string payload_text(const Json& payload) {
  return payload.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppCore::emit(const std::string* label, const std::string& event, const std::string& payload) {
  for (const auto& window : std::vector(windows_)) {
    if (label && window->label() != *label) continue;
    window->bridge().deliver(event, payload);
  }
}

kavro::expected<Window, WindowError> AppCore::create_window(WindowOptions options) {
  if (options.label.empty()) return kavro::unexpected(WindowError{"a window needs a label"});
  if (find(options.label)) {
    return kavro::unexpected(WindowError{"a window labelled `" + options.label + "` already exists"});
  }
  auto core = WindowCore::create(
      WindowHost{gtk_app_.get(), web_context_.get(), network_session_, *this}, std::move(options));
  if (!core) return kavro::unexpected(core.error());
  windows_.push_back(*core);
  menus_->attach(GTK_WIDGET((*core)->gtk_window()));
  return Window(*core);
}

std::shared_ptr<WindowCore> AppCore::find(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label() == label) return window;
  }
  return nullptr;
}

void AppCore::on_window_removed(GtkApplication*, GtkWindow* window, gpointer data) {
  auto* self = static_cast<AppCore*>(data);
  auto& windows = self->windows_;
  auto it = std::find_if(windows.begin(), windows.end(),
                         [window](const auto& held) { return held->gtk_window() == window; });
  if (it == windows.end()) return;
  auto closing = *it;
  windows.erase(it);
  closing->mark_closed();
  self->menus_->forget_owner(closing->label());
  // Later, when the window and any pop-up of its menus have left the toolkit, which must
  // not watch an open menu's items go.
  self->post([label = closing->label()](AppCore& core) { core.resources_.release(label); });
  self->channels_->release(closing->label());
}

bool AppCore::permitted(std::string_view command, const Caller& caller) const {
  return config_.check_permission && config_.check_permission(command, caller) == Verdict::Allowed;
}

void AppCore::dispatch(PageBridge& from, std::string command, Args args,
                       std::shared_ptr<ReplyChannel> reply) {
  // The fetch command's own pieces must never be streamed again.
  if (command != kChannelFetchCommand) reply->stream_large_replies(channels_, from.window().label());
  if (auto group = page_op_group(command)) {
    PageOpContext context{*this, from, from.window()};
    std::string_view op = std::string_view(command).substr(group->size() + 1);
    auto result = run_page_op(context, *group, op, args);
    if (!result) {
      reply->reject(plugin_not_found_text(*group));
    } else if (*result) {
      reply->resolve(std::move(**result));
    } else {
      reply->reject(std::move(result->error()));
    }
    return;
  }
  std::string name = command;
  bool known = false;
  if (handler_) {
    known = handler_(CommandCall(std::move(command), std::move(args), from.window(), *app_, reply));
  }
  if (!known) reply->reject(not_found_text(name));
}

void AppCore::run_predefined(PredefinedAction action) {
  if (action == PredefinedAction::Quit) {
    request_exit(0);
    return;
  }
  GtkWindow* active = gtk_application_get_active_window(gtk_app_.get());
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [active](const auto& window) { return window->gtk_window() == active; });
  if (it == windows_.end()) return;
  WebKitWebView* view = (*it)->web_view();
  switch (action) {
    case PredefinedAction::CloseWindow: gtk_window_close(active); return;
    case PredefinedAction::Undo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO); return;
    case PredefinedAction::Redo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO); return;
    case PredefinedAction::Cut: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT); return;
    case PredefinedAction::Copy: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY); return;
    case PredefinedAction::Paste: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE); return;
    case PredefinedAction::SelectAll:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      return;
    case PredefinedAction::Quit: return;
  }
}

void AppCore::document_replaced(const std::string& label) {
  // Streamed replies that the old document did not read can no longer be read by anyone.
  channels_->release(label);
}

bool AppCore::manage(std::type_index type, std::shared_ptr<void> state) {
  std::lock_guard lock(states_mutex_);
  return states_.emplace(type, std::move(state)).second;
}

std::shared_ptr<void> AppCore::state(std::type_index type) const {
  std::lock_guard lock(states_mutex_);
  auto it = states_.find(type);
  return it == states_.end() ? nullptr : it->second;
}

}  // namespace kavro::fw::detail
