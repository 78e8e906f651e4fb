// The platform's own round trip: a bare web view with one script-message handler that
// replies, no framework in between.
#include "raw_webkit.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <chrono>

namespace kavro::bench {
namespace {

// Lives on the stack of raw_webkit_round_trips; both signal handlers get a pointer to it, so it
// has to outlive the page's last message.
struct RawRun {
  RoundTrips result;
  int expected = 0;
  int seen = 0;
  bool done = false;
  std::chrono::steady_clock::time_point last;
  double cpu_start = 0;
};

gboolean on_call(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                 gpointer data) {
  auto* run = static_cast<RawRun*>(data);
  // Reading the argument is part of the work every real command does.
  g_autofree char* text = jsc_value_to_string(value);
  const auto now = std::chrono::steady_clock::now();
  // `seen` is the zero-based index of this call. With sequential = 5000, expected is 4999: indices
  // 0 to 199 are warm-up, 200 to 5198 each store the gap since the previous call, and 5199, the
  // last sequential one, closes the CPU measurement. The in-flight calls that follow store
  // nothing.
  if (run->seen >= 200 && run->seen < 200 + run->expected) {
    run->result.sequential_ms.push_back(
        std::chrono::duration<double, std::milli>(now - run->last).count());
  }
  // Both CPU readings are taken at the same point of the handler, so the span covers exactly
  // `expected` calls.
  if (run->seen == 200) run->cpu_start = thread_cpu_us();
  if (run->seen == 200 + run->expected) {
    run->result.main_thread_cpu_us_per_call =
        (thread_cpu_us() - run->cpu_start) / static_cast<double>(run->expected);
  }
  run->last = now;
  ++run->seen;
  JSCValue* null = jsc_value_new_null(jsc_value_get_context(value));
  // The reply settles the promise the page awaits; without it the sequential loop would stop at
  // this call.
  webkit_script_message_reply_return_value(reply, null);
  g_object_unref(null);
  return TRUE;
}

// The page posts its calls-per-second figure after the last batch; setting `done` ends the loop in
// raw_webkit_round_trips.
void on_finish(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  auto* run = static_cast<RawRun*>(data);
  run->result.in_flight_calls_per_s = jsc_value_to_double(value);
  run->done = true;
}

}  // namespace

RoundTrips raw_webkit_round_trips(int sequential, int batches) {
  RawRun run;
  // The first sequential gap measured is the one ending call 201, so one more is kept.
  run.expected = sequential - 1;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "call", nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "finish", nullptr);
  // Connected before the page is loaded, so its first call already finds a handler.
  g_signal_connect(content, "script-message-with-reply-received::call", G_CALLBACK(on_call), &run);
  g_signal_connect(content, "script-message-received::finish", G_CALLBACK(on_finish), &run);

  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new();
  gtk_window_set_child(GTK_WINDOW(window), view);
  gtk_window_present(GTK_WINDOW(window));

  const std::string html =
      "<!DOCTYPE html><script>" + driver_script(sequential, batches) +
      "const h = window.webkit.messageHandlers;\n"
      "drive(i => h.call.postMessage({n: i}), v => h.finish.postMessage(v));\n"
      "</script>";
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), html.c_str(), "http://bench.invalid/");
  while (!run.done) g_main_context_iteration(nullptr, TRUE);

  gtk_window_destroy(GTK_WINDOW(window));
  // Drops the reference obtained from the constructor function; the view holds its own.
  g_object_unref(content);
  return run.result;
}

}  // namespace kavro::bench
