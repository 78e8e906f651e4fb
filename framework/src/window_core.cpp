#include "window_core.hpp"

#include "app_core.hpp"
#include "invocation_key.hpp"
#include "jsc_json.hpp"
#include "kavro/embedded.hpp"
#include "load_error_status.hpp"
#include "local_scheme.hpp"
#include "main_thread.hpp"
#include "reply_channel.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_framework();
}

namespace kavro::fw::detail {

namespace {

constexpr char kHandlerName[] = "kavroShell";
constexpr char kKeyMarker[] = "@KAVRO_INVOKE_KEY@";
constexpr char kHandlerMarker[] = "@KAVRO_HANDLER_NAME@";
// More early calls than this before their document's commit is seen are not plausible
// from the page object; the rest are treated like calls with a wrong key.
constexpr std::size_t kMaxEarlyCalls = 1024;

std::string_view page_object_template() {
  for (const auto& file : embedded_files_framework()) {
    if (file.key == "page_object.js") return file.text();
  }
  return {};
}

void replace_all(std::string& text, std::string_view marker, std::string_view value) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

std::string page_object_source(const std::string& key) {
  std::string source(page_object_template());
  replace_all(source, kKeyMarker, key);
  replace_all(source, kHandlerMarker, kHandlerName);
  return source;
}

user_script_ptr top_frame_script(const std::string& source) {
  return user_script_ptr(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                nullptr, nullptr));
}

int clamp_to_int(double value) {
  if (!(value > 0)) return 0;
  if (value > 1e6) return 1000000;
  return static_cast<int>(value);
}

}  // namespace

WindowCore::WindowCore(AppCore& app, WindowOptions options)
    : app_(app),
      label_(options.label),
      options_(std::move(options)),
      keys_(new_invocation_key()) {}

WindowCore::~WindowCore() {
  signals_.clear();
  if (content_) {
    webkit_user_content_manager_unregister_script_message_handler(content_.get(), kHandlerName, nullptr);
  }
}

kavro::expected<std::shared_ptr<WindowCore>, WindowError> WindowCore::create(AppCore& app,
                                                                             WindowOptions options) {
  std::shared_ptr<WindowCore> core(new WindowCore(app, std::move(options)));
  auto built = core->build();
  if (!built) return kavro::unexpected(built.error());
  return core;
}

kavro::expected<void, WindowError> WindowCore::build() {
  content_ = g_object_ptr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                              kHandlerName, nullptr)) {
    return kavro::unexpected(WindowError{"the web view's message channel cannot be registered"});
  }
  std::string detailed = std::string("script-message-with-reply-received::") + kHandlerName;
  signals_.push_back(connect_signal(content_.get(), detailed.c_str(), on_script_message, this));
  install_scripts();

  auto settings = g_object_ptr<WebKitSettings>::adopt(webkit_settings_new());
  // A document restored from the back-forward cache would still hold a retired key.
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);

  view_ = g_object_ptr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", app_.web_context(), "network-session",
      app_.network_session(), "user-content-manager", content_.get(), "settings", settings.get(),
      nullptr)));
  if (!view_) return kavro::unexpected(WindowError{"the web view cannot be created"});
  window_ = g_object_ptr<GtkWindow>::retain(GTK_WINDOW(gtk_application_window_new(app_.gtk_app())));
  if (!window_) return kavro::unexpected(WindowError{"the window cannot be created"});

  gtk_window_set_child(window_.get(), GTK_WIDGET(view_.get()));
  gtk_window_set_title(window_.get(), options_.title.c_str());
  gtk_window_set_default_size(window_.get(), clamp_to_int(options_.inner_size.width),
                              clamp_to_int(options_.inner_size.height));
  if (options_.min_inner_size) {
    gtk_widget_set_size_request(GTK_WIDGET(view_.get()), clamp_to_int(options_.min_inner_size->width),
                                clamp_to_int(options_.min_inner_size->height));
  }
  gtk_window_set_decorated(window_.get(), options_.decorations);
  if (options_.maximized) gtk_window_maximize(window_.get());
  if (options_.fullscreen) gtk_window_fullscreen(window_.get());

  signals_.push_back(connect_signal(view_.get(), "load-changed", on_load_changed, this));
  signals_.push_back(connect_signal(view_.get(), "load-failed", on_load_failed, this));
  signals_.push_back(connect_signal(view_.get(), "load-failed-with-tls-errors", on_tls_failed, this));
  signals_.push_back(connect_signal(window_.get(), "notify::is-active", on_active_changed, this));

  load(options_.address);
  if (options_.visible) {
    gtk_window_present(window_.get());
    if (options_.focused) gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
  }
  return {};
}

void WindowCore::install_scripts() {
  std::vector<user_script_ptr> fresh;
  fresh.push_back(top_frame_script(page_object_source(keys_.pending())));
  if (!options_.init_script.empty()) fresh.push_back(top_frame_script(options_.init_script));
  // The new scripts go in before the old ones come out, so no document can start with
  // neither; a document that gets both keeps the first page object, whose key is retired.
  for (auto& script : fresh) webkit_user_content_manager_add_script(content_.get(), script.get());
  for (auto& script : scripts_) webkit_user_content_manager_remove_script(content_.get(), script.get());
  scripts_ = std::move(fresh);
}

Caller WindowCore::caller() const {
  Caller who;
  who.window_label = label_;
  who.webview_label = label_;
  if (is_local_uri(committed_uri_.c_str())) {
    who.local = true;
  } else if (auto url = kavro::url::parse(committed_uri_)) {
    who.remote = std::move(*url);
  }
  return who;
}

void WindowCore::load(const Address& address) {
  if (const auto* url = std::get_if<kavro::url::Url>(&address)) {
    load_uri(url->href());
  } else {
    load_uri(local_page_uri(std::get<LocalPage>(address).path));
  }
}

void WindowCore::load_uri(std::string uri) {
  if (clearing_ > 0) {
    after_clearing_.push_back([weak = weak_from_this(), uri = std::move(uri)] {
      if (auto self = weak.lock(); self && !self->closed_) webkit_web_view_load_uri(self->view_.get(), uri.c_str());
    });
    return;
  }
  webkit_web_view_load_uri(view_.get(), uri.c_str());
}

void WindowCore::load_html(std::string html, std::string base_url) {
  auto run = [weak = weak_from_this(), html = std::move(html), base = std::move(base_url)] {
    auto self = weak.lock();
    if (!self || self->closed_) return;
    if (base.empty()) {
      webkit_web_view_load_html(self->view_.get(), html.c_str(), nullptr);
    } else {
      // The page stands in for the failed address, as an error page does.
      webkit_web_view_load_alternate_html(self->view_.get(), html.c_str(), base.c_str(), base.c_str());
    }
  };
  if (clearing_ > 0) {
    after_clearing_.push_back(std::move(run));
  } else {
    run();
  }
}

void WindowCore::clear_browsing_data() {
  WebKitWebsiteDataManager* manager = webkit_network_session_get_website_data_manager(
      webkit_web_view_get_network_session(view_.get()));
  ++clearing_;
  auto* weak = new std::weak_ptr<WindowCore>(weak_from_this());
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::weak_ptr<WindowCore>> owner(static_cast<std::weak_ptr<WindowCore>*>(data));
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        auto self = owner->lock();
        if (!self) return;
        if (--self->clearing_ > 0) return;
        auto waiting = std::move(self->after_clearing_);
        self->after_clearing_.clear();
        for (auto& work : waiting) work();
      },
      weak);
}

void WindowCore::add_listener(const std::string& event, std::uint64_t id) { listeners_[event].insert(id); }

void WindowCore::remove_listener(const std::string& event, std::uint64_t id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) listeners_.erase(it);
}

bool WindowCore::listens(const std::string& event) const { return listeners_.contains(event); }

void WindowCore::deliver(const std::string& event, const Json& payload) {
  if (closed_ || !listens(event) || keys_.current().empty()) return;
  std::string script = "window.__SHELL__&&window.__SHELL__.__dispatch(";
  script += Json(keys_.current()).dump();
  script += ',';
  script += Json(event).dump(-1, ' ', false, Json::error_handler_t::replace);
  script += ',';
  script += payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  script += ");";
  webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void WindowCore::on_commit() {
  const char* uri = webkit_web_view_get_uri(view_.get());
  committed_uri_ = uri ? uri : "";
  keys_.commit(new_invocation_key());
  install_scripts();
  listeners_.clear();
  // Calls that carried the new document's key before its commit was seen go on now.
  auto early = std::move(early_);
  early_.clear();
  for (auto& [message, reply] : early) process(message.get(), reply.get());
}

void WindowCore::on_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto key = string_property(message, "key");
  switch (keys_.match(key ? std::string_view(*key) : std::string_view())) {
    case DocumentKeys::Match::Current:
      process(message, reply);
      return;
    case DocumentKeys::Match::Pending:
      if (early_.size() < kMaxEarlyCalls) {
        early_.emplace_back(g_object_ptr<JSCValue>::retain(message),
                            reply_ptr(webkit_script_message_reply_ref(reply)));
        return;
      }
      break;
    case DocumentKeys::Match::None:
      break;
  }
  unanswered_.emplace_back(webkit_script_message_reply_ref(reply));
}

void WindowCore::process(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto self = shared_from_this();
  auto command = string_property(message, "cmd");
  auto channel = std::make_shared<ReplyChannel>(command.value_or(std::string()), reply,
                                                jsc_value_get_context(message));
  if (!command) {
    channel->reject("invalid command call: the command name is not a string");
    return;
  }
  if (!app_.permitted(*this, *command)) {
    channel->reject(not_allowed_text(*command));
    return;
  }
  auto args_value = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(message, "args"));
  auto args = args_from_jsc(*command, args_value.get());
  if (!args) {
    channel->reject("invalid args for command `" + *command + "`: nested too deeply");
    return;
  }
  app_.dispatch(*this, std::move(*command), std::move(*args), std::move(channel));
}

void WindowCore::report_navigation(bool success, int status) {
  auto handlers = navigation_handlers;
  for (auto& handler : handlers) handler(success, status);
}

void WindowCore::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<WindowCore*>(data);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      self->load_failed_ = false;
      self->certificate_status_.reset();
      break;
    case WEBKIT_LOAD_COMMITTED:
      self->on_commit();
      break;
    case WEBKIT_LOAD_FINISHED:
      if (!self->load_failed_) self->report_navigation(true, 0);
      self->load_failed_ = false;
      break;
    case WEBKIT_LOAD_REDIRECTED:
      break;
  }
}

gboolean WindowCore::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                    gpointer data) {
  auto* self = static_cast<WindowCore*>(data);
  auto keep = self->shared_from_this();
  int status = self->certificate_status_.value_or(
      error ? web_error_status(error->domain, error->code) : static_cast<int>(kStatusUnknown));
  self->certificate_status_.reset();
  self->load_failed_ = true;
  bool suppress = false;
  if (self->load_failed_handler) {
    auto handler = self->load_failed_handler;
    suppress = handler(Window::LoadFailure{uri ? uri : "", status});
  }
  self->report_navigation(false, status);
  return suppress ? TRUE : FALSE;
}

gboolean WindowCore::on_tls_failed(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags errors,
                                   gpointer data) {
  // Not handled here: the load-failed signal follows and reports this status.
  static_cast<WindowCore*>(data)->certificate_status_ = certificate_error_status(errors);
  return FALSE;
}

gboolean WindowCore::on_script_message(WebKitUserContentManager*, JSCValue* message,
                                       WebKitScriptMessageReply* reply, gpointer data) {
  static_cast<WindowCore*>(data)->on_message(message, reply);
  return TRUE;
}

void WindowCore::on_active_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<WindowCore*>(data);
  bool active = gtk_window_is_active(self->window_.get()) != FALSE;
  if (active == self->was_active_) return;
  self->was_active_ = active;
  auto keep = self->shared_from_this();
  auto handlers = self->focus_handlers;
  for (auto& handler : handlers) handler(active);
}

void WindowCore::mark_closed() {
  closed_ = true;
  after_clearing_.clear();
  signals_.clear();
}

}  // namespace kavro::fw::detail
