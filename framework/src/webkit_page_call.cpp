#include "webkit_page_call.hpp"

#include "gobject_ptr.hpp"
#include "jsc_json.hpp"

namespace kavro::fw::detail {

namespace {

inline void unref_reply(WebKitScriptMessageReply* reply) { webkit_script_message_reply_unref(reply); }
using reply_ptr = handle<WebKitScriptMessageReply, unref_reply>;

class WebKitReply final : public NativeReply {
 public:
  WebKitReply(reply_ptr reply, g_object_ptr<JSCContext> context)
      : reply_(std::move(reply)), context_(std::move(context)) {}

  void send(const std::string& envelope_json) override {
    // The envelope travels as JSON text, which the page object parses: a string crosses
    // to the page for less than the object it would otherwise become here.
    auto value = g_object_ptr<JSCValue>::adopt(jsc_value_new_string(context_.get(), envelope_json.c_str()));
    if (value) {
      webkit_script_message_reply_return_value(reply_.get(), value.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_.get(), "invalid reply");
    }
  }

 private:
  reply_ptr reply_;
  g_object_ptr<JSCContext> context_;
};

class WebKitPageCall final : public PageCall {
 public:
  WebKitPageCall(JSCValue* message, WebKitScriptMessageReply* reply)
      : message_(g_object_ptr<JSCValue>::retain(message)), reply_(webkit_script_message_reply_ref(reply)) {}

  std::optional<Args> read_args(std::string command) override {
    auto args = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(message_.get(), "args"));
    return args_from_jsc(std::move(command), args.get());
  }

  std::unique_ptr<NativeReply> take_reply() override {
    return std::make_unique<WebKitReply>(std::move(reply_),
                                         g_object_ptr<JSCContext>::retain(jsc_value_get_context(message_.get())));
  }

 private:
  g_object_ptr<JSCValue> message_;
  reply_ptr reply_;
};

}  // namespace

CallEnvelope read_envelope(JSCValue* message) {
  CallEnvelope envelope;
  envelope.key = string_property(message, "key").value_or(std::string());
  envelope.origin = string_property(message, "origin").value_or(std::string());
  envelope.command = string_property(message, "cmd");
  return envelope;
}

std::unique_ptr<PageCall> webkit_page_call(JSCValue* message, WebKitScriptMessageReply* reply) {
  return std::make_unique<WebKitPageCall>(message, reply);
}

}  // namespace kavro::fw::detail
