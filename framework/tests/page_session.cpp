/*
 * Drives a real web view step by step from inside the application's set-up callback. Each step
 * starts an asynchronous WebKit operation and then turns the default main loop in turn_until until
 * a callback has recorded the outcome. Loads report through the counters of the session, scripts
 * through a shared ScriptResult. Errors come back as text, so a test can name the row that failed.
 */
#include "page_session.hpp"

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "test_app.hpp"

namespace kavro::fw::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Does nothing but run once: its dispatch is enough to make a blocking loop iteration return.
gboolean wake(gpointer) { return G_SOURCE_REMOVE; }

struct ScriptResult {
  bool done = false;
  kavro::expected<Json, std::string> value = kavro::unexpected(std::string("no result"));
};

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
  auto* out = static_cast<ScriptResult*>(data);
  GError* error = nullptr;
  // Gives null and sets error on failure; otherwise the value belongs to this function, which
  // releases it at the end.
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  out->done = true;
  if (!value) {
    out->value = kavro::unexpected(std::string(error ? error->message : "the script failed"));
    if (error) g_error_free(error);
    return;
  }
  // undefined has no JSON form, so it is reported as null.
  if (jsc_value_is_undefined(value)) {
    out->value = Json(nullptr);
  } else {
    gchar* text = jsc_value_to_json(value, 0);
    // With exceptions switched off, bad text gives a discarded value instead of throwing through
    // WebKit's C code.
    out->value = text ? Json::parse(text, nullptr, false) : Json(nullptr);
    g_free(text);
  }
  g_object_unref(value);
}

}  // namespace

PageSession::PageSession(Application& app, Window window) : app_(app), window_(std::move(window)) {
  // Failed loads count too, so a waiting load() wakes at once; the error is stored in the same
  // callback and is there when the wait ends.
  window_.on_navigation_completed([this](bool success, int status) {
    ++loads_done_;
    if (!success) load_errors_.push_back("the load failed with status " + std::to_string(status));
  });
}

int PageSession::run(Body body, CommandHandler handler, std::vector<EmbeddedAsset> assets) {
  ApplicationBuilder builder;
  builder.command_handler(std::move(handler)).setup([body = std::move(body)](Application& app) -> kavro::expected<void, std::string> {
    WindowOptions options;
    options.label = "main";
    options.address = kavro::url::parse("about:blank").value();
    options.title = "Page session";
    auto window = app.create_window(std::move(options));
    if (!window) return kavro::unexpected(window.error().text);
    PageSession session(app, *window);
    // The empty page's load must be counted before the body starts, or its late completion would
    // pass for the body's first load.
    if (!session.turn_until([&] { return session.loads_done_ > 0; }, 30s)) {
      ADD_FAILURE() << "the empty page never loaded";
    } else {
      body(session);
    }
    app.request_exit(0);
    return {};
  });
  auto app = builder.build(test_config(std::move(assets)));
  if (!app) {
    ADD_FAILURE() << app.error();
    return -1;
  }
  // Limits the whole run, body included, on top of the limit each step has.
  Watchdog watchdog(**app, std::chrono::seconds(120));
  return (*app)->run();
}

bool PageSession::turn_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    // Rounding up keeps a rest of 0.4 ms as 1 ms, so the wait does not end early.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // A timer wakes the loop so that the deadline is kept when nothing else happens.
    guint timer = g_timeout_add(static_cast<guint>(std::min<long long>(left.count(), 50)), wake, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // Another event may have ended the iteration, leaving the timer pending. Looking it up first
    // avoids removing one that has already fired.
    if (GSource* source = g_main_context_find_source_by_id(nullptr, timer)) g_source_destroy(source);
  }
  return true;
}

void PageSession::turn_for(std::chrono::milliseconds span) {
  const auto until = Clock::now() + span;
  // The extra second lets the condition, not the limit, end the wait.
  turn_until([&] { return Clock::now() >= until; }, span + 1s);
}

kavro::expected<void, std::string> PageSession::load(const Address& address, std::chrono::milliseconds limit) {
  // Both counts are taken before navigating, so a completion that arrives early is still noticed
  // and failures of earlier loads are not blamed on this one.
  const int before = loads_done_;
  const std::size_t errors = load_errors_.size();
  if (const auto* url = std::get_if<kavro::url::Url>(&address)) {
    if (auto started = window_.navigate(*url); !started) return kavro::unexpected(started.error().text);
  } else {
    // Local pages are reached through their address at the local origin.
    auto local = kavro::url::parse("kavro-local://app/" + std::get<LocalPage>(address).path);
    if (!local) return kavro::unexpected(local.error());
    if (auto started = window_.navigate(*local); !started) return kavro::unexpected(started.error().text);
  }
  if (!turn_until([&] { return loads_done_ > before; }, limit)) {
    return kavro::unexpected(std::string("the page did not load in time"));
  }
  if (load_errors_.size() > errors) return kavro::unexpected(load_errors_.back());
  return {};
}

kavro::expected<Json, std::string> PageSession::eval(const std::string& body, std::chrono::milliseconds limit) {
  auto* view = static_cast<WebKitWebView*>(window_.native_web_view());
  if (!view) return kavro::unexpected(std::string("the window is closed"));
  auto result = std::make_shared<ScriptResult>();
  GCancellable* cancellable = g_cancellable_new();
  // The result outlives a step that gave up; the cancelled call still reports into it.
  auto* held = new std::shared_ptr<ScriptResult>(result);
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, cancellable,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<std::shared_ptr<ScriptResult>> owner(static_cast<std::shared_ptr<ScriptResult>*>(data));
        on_script_done(source, res, owner->get());
      },
      held);
  // On a timeout the cancelled call still ends in its callback, which frees its own hold on the
  // result.
  bool finished = turn_until([&] { return result->done; }, limit);
  if (!finished) g_cancellable_cancel(cancellable);
  g_object_unref(cancellable);
  if (!finished) return kavro::unexpected(std::string("the script did not finish in time"));
  return result->value;
}

kavro::expected<Json, std::string> PageSession::invoke(const std::string& command, const Json& args,
                                                       std::chrono::milliseconds limit) {
  // Dumping both as JSON makes valid script literals, with quotes escaped. An undefined value
  // becomes null because JSON would drop the ok member altogether.
  std::string body = "return window.__SHELL__.invoke(" + Json(command).dump() + ", " + args.dump() +
                     ").then(v => ({ok: v === undefined ? null : v}), e => ({err: String(e)}));";
  return eval(body, limit);
}

}  // namespace kavro::fw::testing
