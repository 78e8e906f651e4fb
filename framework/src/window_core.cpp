/*
 * Builds a GTK window around a WebKitGTK view and carries control both ways: signals go to the
 * bridge and the stored handlers, and the bridge's scripts go to the page. create sets up the
 * message channel and the bridge first, then the view, the signals and the first load. Loads pass
 * a gate that holds them while browsing data is being cleared. Signal callbacks get a raw pointer
 * to the core, so signals are disconnected before it is destroyed, and several callbacks hold a
 * shared reference while handlers run. mark_closed disconnects the signals and drops held loads.
 */
#include "window_core.hpp"

#include "load_error_status.hpp"
#include "local_scheme.hpp"
#include "webkit_page_call.hpp"
#include "window_geometry.hpp"

namespace kavro::fw::detail {

// `label_` must be declared ahead of `options_`, as it reads `options` before the move, and
// `bridge_` after both. Members are initialised in the order of their declaration, not of this
// list.
WindowCore::WindowCore(const WindowHost& host, WindowOptions options)
    : label_(options.label),
      options_(std::move(options)),
      bridge_(label_, options_.init_script, host.router, *this) {}

WindowCore::~WindowCore() {
  // Disconnected first, because the callbacks hold a raw pointer to this object.
  signals_.clear();
  if (content_) {
    webkit_user_content_manager_unregister_script_message_handler(content_.get(), kMessageHandlerName, nullptr);
  }
}

kavro::expected<std::shared_ptr<WindowCore>, WindowError> WindowCore::create(const WindowHost& host,
                                                                             WindowOptions options) {
  // A shared_ptr must own the object before build runs, since the loads and callbacks set up there
  // use weak_from_this and shared_from_this. If build fails, dropping `core` undoes what was done.
  std::shared_ptr<WindowCore> core(new WindowCore(host, std::move(options)));
  auto built = core->build(host);
  if (!built) return kavro::unexpected(built.error());
  return core;
}

kavro::expected<void, WindowError> WindowCore::build(const WindowHost& host) {
  content_ = g_object_ptr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                              kMessageHandlerName, nullptr)) {
    return kavro::unexpected(WindowError{"the web view's message channel cannot be registered"});
  }
  std::string detailed = std::string("script-message-with-reply-received::") + kMessageHandlerName;
  signals_.push_back(connect_signal(content_.get(), detailed.c_str(), on_script_message, this));
  // `content_` must exist by now, because set_page_scripts works on it.
  bridge_.start();

  auto settings = g_object_ptr<WebKitSettings>::adopt(webkit_settings_new());
  // A document restored from the back-forward cache would still hold a retired key.
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);

  // The context, the network session and the content manager can be set only while the view is
  // constructed.
  view_ = g_object_ptr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", host.web_context, "network-session",
      host.network_session, "user-content-manager", content_.get(), "settings", settings.get(),
      nullptr)));
  if (!view_) return kavro::unexpected(WindowError{"the web view cannot be created"});
  window_ = g_object_ptr<GtkWindow>::retain(GTK_WINDOW(gtk_application_window_new(host.gtk_app)));
  if (!window_) return kavro::unexpected(WindowError{"the window cannot be created"});

  gtk_window_set_child(window_.get(), GTK_WIDGET(view_.get()));
  gtk_window_set_title(window_.get(), options_.title.c_str());
  gtk_window_set_default_size(window_.get(), to_pixels(options_.inner_size.width),
                              to_pixels(options_.inner_size.height));
  if (options_.min_inner_size) {
    gtk_widget_set_size_request(GTK_WIDGET(view_.get()), to_pixels(options_.min_inner_size->width),
                                to_pixels(options_.min_inner_size->height));
  }
  gtk_window_set_decorated(window_.get(), options_.decorations);
  // Asked for before the window is presented, so that it opens in this state.
  if (options_.maximized) gtk_window_maximize(window_.get());
  if (options_.fullscreen) gtk_window_fullscreen(window_.get());

  // Connected before the load at the end, so that no event of the first document is missed.
  signals_.push_back(connect_signal(view_.get(), "load-changed", on_load_changed, this));
  signals_.push_back(connect_signal(view_.get(), "load-failed", on_load_failed, this));
  signals_.push_back(connect_signal(view_.get(), "load-failed-with-tls-errors", on_tls_failed, this));
  signals_.push_back(connect_signal(window_.get(), "notify::is-active", on_active_changed, this));
  signals_.push_back(connect_signal(view_.get(), "web-process-terminated", on_web_process_terminated, this));

  // Presented before the first load starts: starting the web view's processes for the
  // load would otherwise hold the window back.
  if (options_.visible) {
    gtk_window_present(window_.get());
    if (options_.focused) gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
  }
  load(options_.address);
  return {};
}

void WindowCore::load(const Address& address) {
  if (const auto* url = std::get_if<kavro::url::Url>(&address)) {
    load_uri(url->href());
  } else {
    load_uri(local_page_uri(std::get<LocalPage>(address).path));
  }
}

void WindowCore::load_uri(std::string uri) {
  // While a clear runs the load is queued, so that it does not mix with the removal of data. The
  // job holds a weak reference and tests `closed_` again, as the window may be gone by the time it
  // runs.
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
    // Without a base address WebKit gives the document the address about:blank.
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
  // A count rather than a flag, because clears can overlap. With two running, the first to finish
  // takes it from 2 to 1 and leaves the queue alone; the second reaches 0 and releases it.
  ++clearing_;
  // The C callback takes one plain pointer, so the weak reference lives on the heap. The
  // callback's unique_ptr frees it, also when the window no longer exists.
  auto* weak = new std::weak_ptr<WindowCore>(weak_from_this());
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::weak_ptr<WindowCore>> owner(static_cast<std::weak_ptr<WindowCore>*>(data));
        // The outcome is ignored, so held loads go on even if clearing failed.
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        auto self = owner->lock();
        if (!self) return;
        if (--self->clearing_ > 0) return;
        // Taken out of the member first, so that work which changes the queue does not disturb the
        // loop.
        auto waiting = std::move(self->after_clearing_);
        self->after_clearing_.clear();
        for (auto& work : waiting) work();
      },
      weak);
}

void WindowCore::report_navigation(bool success, int status) {
  // A copy, because a handler may register another one and so invalidate the iteration. The new
  // one is first called at the next report.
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
    // Only at commit does the new document replace the old one, so the bridge is told here and not
    // at the start of the load.
    case WEBKIT_LOAD_COMMITTED: {
      const char* uri = webkit_web_view_get_uri(self->view_.get());
      self->bridge_.committed(uri ? uri : "", is_local_uri(uri));
      break;
    }
    case WEBKIT_LOAD_FINISHED:
      // WebKit sends the finished event after a failure too. The flag keeps a load that
      // on_load_failed has reported from being reported again as a success.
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
  // A status noted by on_tls_failed goes first, as it is more exact than the general error. It is
  // cleared after use so that it cannot colour a later failure.
  int status = self->certificate_status_.value_or(
      error ? web_error_status(error->domain, error->code) : static_cast<int>(kStatusUnknown));
  self->certificate_status_.reset();
  self->load_failed_ = true;
  bool suppress = false;
  if (self->load_failed_handler) {
    // Copied, so that a handler which replaces itself does not destroy the function being run.
    auto handler = self->load_failed_handler;
    suppress = handler(Window::LoadFailure{uri ? uri : "", status});
  }
  self->report_navigation(false, status);
  // TRUE keeps WebKit from showing its own error page. The navigation handlers hear of the failure
  // either way.
  return suppress ? TRUE : FALSE;
}

gboolean WindowCore::on_tls_failed(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags errors,
                                   gpointer data) {
  // Not handled here: the load-failed signal follows and reports this status.
  static_cast<WindowCore*>(data)->certificate_status_ = certificate_error_status(errors);
  return FALSE;
}

void WindowCore::on_active_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<WindowCore*>(data);
  bool active = gtk_window_is_active(self->window_.get()) != FALSE;
  // The notification can arrive without a real change, and handlers should hear of changes only.
  // The new state is stored before they run, so a nested notification is compared with it.
  if (active == self->was_active_) return;
  self->was_active_ = active;
  auto keep = self->shared_from_this();
  auto handlers = self->focus_handlers;
  for (auto& handler : handlers) handler(active);
}

void WindowCore::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                           gpointer data) {
  // An end requested through the API is not reported, which leaves crashes and exceeded memory
  // limits.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* self = static_cast<WindowCore*>(data);
  auto keep = self->shared_from_this();
  auto handlers = self->process_ended_handlers;
  for (auto& handler : handlers) handler();
}

gboolean WindowCore::on_script_message(WebKitUserContentManager*, JSCValue* message,
                                       WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<WindowCore*>(data);
  auto keep = self->shared_from_this();
  auto received = receive_call(message, reply);
  self->bridge_.receive(std::move(received.envelope), std::move(received.call));
  // TRUE tells WebKit that the message is handled. The reply may come later, as receive_call took
  // a reference to it.
  return TRUE;
}

void WindowCore::set_page_scripts(const std::vector<std::string>& sources) {
  std::vector<user_script_ptr> fresh;
  for (const auto& source : sources) {
    fresh.emplace_back(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  }
  // The old scripts come out before the new ones go in: a document that started in
  // between would get no page object at all, never one with the key of the current one.
  for (auto& script : scripts_) webkit_user_content_manager_remove_script(content_.get(), script.get());
  for (auto& script : fresh) webkit_user_content_manager_add_script(content_.get(), script.get());
  // Kept so that the next call can remove exactly these scripts from the content manager.
  scripts_ = std::move(fresh);
}

void WindowCore::run_page_script(const std::string& source) {
  if (closed_) return;
  // No callback is given, so the script's result and its errors are dropped.
  webkit_web_view_evaluate_javascript(view_.get(), source.c_str(), static_cast<gssize>(source.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

Window WindowCore::window_handle() { return Window(shared_from_this()); }

void WindowCore::mark_closed() {
  // Set first, so that whatever the next steps set off already finds the window closed. A clear
  // still running will find an empty queue when it ends.
  closed_ = true;
  after_clearing_.clear();
  signals_.clear();
  bridge_.close();
}

}  // namespace kavro::fw::detail
