/*
 * Turns a WebKitGTK script message and its reply handle into an envelope and a call object that
 * can give up its arguments and its reply later. receive_call chooses between two forms: a string
 * message is parsed at once into a TextCall, while a message of another type, or a string that
 * does not parse, becomes an ObjectCall that reads the engine's value on demand. Either form gives
 * its reply away through take_reply as a WebKitReply, which settles the page's promise. The reply
 * is moved out, so take_reply is good for one call per object.
 */
#include "webkit_page_call.hpp"

#include "call_text.hpp"
#include "gobject_ptr.hpp"
#include "jsc_json.hpp"

namespace kavro::fw::detail {

namespace {

inline void unref_reply(WebKitScriptMessageReply* reply) { webkit_script_message_reply_unref(reply); }
using reply_ptr = handle<WebKitScriptMessageReply, unref_reply>;

// Owns its reply and context, so it can answer after the signal that delivered the message has
// returned.
class WebKitReply final : public NativeReply {
 public:
  WebKitReply(reply_ptr reply, g_object_ptr<JSCContext> context)
      : reply_(std::move(reply)), context_(std::move(context)) {}

  void send(const std::string& envelope_json) override {
    // The envelope travels as JSON text, which the page object parses: a string crosses
    // to the page for less than the object it would otherwise become here.
    auto value = g_object_ptr<JSCValue>::adopt(jsc_value_new_string(context_.get(), envelope_json.c_str()));
    // If no string value could be made, the promise is still settled, with an error.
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

// A call that crossed as an object: its arguments are read from the engine's value.
class ObjectCall final : public PageCall {
 public:
  ObjectCall(JSCValue* message, WebKitScriptMessageReply* reply)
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

// A call that crossed as one string: already parsed, the engine's value is not kept.
class TextCall final : public PageCall {
 public:
  // Of `message` only the context is kept, because WebKitReply needs it to create the string it
  // returns.
  TextCall(JSCValue* message, WebKitScriptMessageReply* reply, Json args, bool too_deep)
      : context_(g_object_ptr<JSCContext>::retain(jsc_value_get_context(message))),
        reply_(webkit_script_message_reply_ref(reply)),
        args_(std::move(args)),
        too_deep_(too_deep) {}

  // Moves the arguments out, so they can be read once.
  std::optional<Args> read_args(std::string command) override {
    if (too_deep_) return std::nullopt;
    return Args(std::move(command), std::move(args_));
  }

  std::unique_ptr<NativeReply> take_reply() override {
    return std::make_unique<WebKitReply>(std::move(reply_), std::move(context_));
  }

 private:
  g_object_ptr<JSCContext> context_;
  reply_ptr reply_;
  Json args_;
  bool too_deep_;
};

std::string take_string(JSCValue* value) {
  g_string_ptr text(jsc_value_to_string(value));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

ReceivedCall receive_call(JSCValue* message, WebKitScriptMessageReply* reply) {
  ReceivedCall received;
  if (jsc_value_is_string(message)) {
    // A string that does not parse leaves the envelope at its defaults and falls through to the
    // ObjectCall below.
    if (auto text = parse_call_text(take_string(message))) {
      received.envelope = CallEnvelope{std::move(text->key), std::move(text->origin), std::move(text->command)};
      received.call = std::make_unique<TextCall>(message, reply, std::move(text->args), text->too_deep);
      return received;
    }
  } else {
    received.envelope.key = string_property(message, "key").value_or(std::string());
    received.envelope.origin = string_property(message, "origin").value_or(std::string());
    // Stays an optional, unlike key and origin, so a command that is not a string can be told from
    // an empty name.
    received.envelope.command = string_property(message, "cmd");
  }
  received.call = std::make_unique<ObjectCall>(message, reply);
  return received;
}

}  // namespace kavro::fw::detail
