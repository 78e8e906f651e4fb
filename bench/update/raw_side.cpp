// The platform's own path for the same strings: posted by the page, read as a string by a
// bare script-message handler, answered with null. No framework, no shell command.
#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "chunk_driver.hpp"
#include "side.hpp"

namespace kavro::bench {
namespace {

struct RawSide {
  std::function<void(WebKitWebView*)> on_ready;
  std::function<void(double)> on_finish;
  WebKitWebView* view = nullptr;
  std::size_t bytes_read = 0;  // keeps the read from being optimised away
};

// Handles one chunk: reads the string out of the message, then answers the promise that the page's
// send() got from postMessage.
gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* side = static_cast<RawSide*>(data);
  JSCValue* text = jsc_value_object_get_property(message, "data");
  if (jsc_value_is_string(text)) {
    // The conversion makes a UTF-8 copy that this handler owns and must free; making it and
    // walking its length is the cost of receiving the text on this side.
    char* read = jsc_value_to_string(text);
    side->bytes_read += std::strlen(read);
    g_free(read);
  }
  g_object_unref(text);
  JSCValue* null = jsc_value_new_null(jsc_value_get_context(message));
  webkit_script_message_reply_return_value(reply, null);
  g_object_unref(null);
  // TRUE tells WebKit that the message was handled here and that the reply object has been used.
  return TRUE;
}

// One channel carries two signals. The page posts an empty object when its script has run, which
// has no "ms" and means ready; a later message with "ms" is the result of a measurement.
void on_finish_message(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  auto* side = static_cast<RawSide*>(data);
  JSCValue* ms = jsc_value_object_get_property(value, "ms");
  if (jsc_value_is_undefined(ms)) {
    side->on_ready(side->view);
  } else {
    side->on_finish(jsc_value_to_double(ms));
  }
  g_object_unref(ms);
}

}  // namespace

void open_raw_side(std::function<void(WebKitWebView*)> on_ready, std::function<void(double ms)> on_finish) {
  auto* side = new RawSide{std::move(on_ready), std::move(on_finish)};  // lives for the run
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "call", nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "finish", nullptr);
  // The signals are connected before the page is loaded, because its script posts the ready
  // message as soon as it runs.
  g_signal_connect(content, "script-message-with-reply-received::call", G_CALLBACK(on_call), side);
  g_signal_connect(content, "script-message-received::finish", G_CALLBACK(on_finish_message), side);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  // Has to be set before the load as well, since the ready message hands this pointer to on_ready.
  side->view = WEBKIT_WEB_VIEW(view);
  GtkWidget* window = gtk_window_new();
  gtk_window_set_child(GTK_WINDOW(window), view);
  gtk_window_present(GTK_WINDOW(window));
  const std::string html = "<!DOCTYPE html><script>" + chunk_driver_script() +
                           "const h = window.webkit.messageHandlers;\n"
                           "const begin = () => Promise.resolve();\n"
                           "const send = text => h.call.postMessage({data: text});\n"
                           "const finish = result => h.finish.postMessage(result);\n"
                           "h.finish.postMessage({});\n"
                           "</script>";
  webkit_web_view_load_html(side->view, html.c_str(), "http://bench.invalid/");
}

// Only starts the work: for 64 KiB it evaluates "measure(65536);" and returns. The null callback
// drops the script's own result, as the time comes back through the page's finish hook. The same
// call serves both sides.
void start_measure(WebKitWebView* view, int chunk_bytes) {
  const std::string script = "measure(" + std::to_string(chunk_bytes) + ");";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace kavro::bench
