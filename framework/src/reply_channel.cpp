#include "reply_channel.hpp"

#include <memory>
#include <utility>

#include "main_thread.hpp"

namespace kavro::fw::detail {

ReplyChannel::ReplyChannel(std::string command, WebKitScriptMessageReply* reply,
                           JSCContext* context)
    : command_(std::move(command)),
      native_(std::make_unique<Native>(Native{reply_ptr(webkit_script_message_reply_ref(reply)),
                         g_object_ptr<JSCContext>::retain(context), {}, {}})) {}

ReplyChannel::~ReplyChannel() {
  // Does nothing when the channel was answered: the native objects went with the answer.
  send(Json{{"ok", false}, {"error", "Command " + command_ + " gave no reply"}});
}

void ReplyChannel::stream_large_replies(std::weak_ptr<ChannelTable> channels, std::string owner) {
  if (!native_) return;
  native_->channels = std::move(channels);
  native_->owner = std::move(owner);
}

void ReplyChannel::resolve(Json value) { send(Json{{"ok", true}, {"value", std::move(value)}}); }

void ReplyChannel::reject(std::string error_text) {
  send(Json{{"ok", false}, {"error", std::move(error_text)}});
}

void ReplyChannel::send(Json envelope) {
  if (answered_.exchange(true)) return;
  std::shared_ptr<Native> native(std::move(native_));
  if (on_main_thread()) {
    deliver(*native, envelope);
    return;
  }
  post_to_main([native = std::move(native), envelope = std::move(envelope)] { deliver(*native, envelope); });
}

void ReplyChannel::deliver(Native& native, const Json& envelope) {
  // Invalid UTF-8 in a reply must not stop the reply; it is replaced.
  std::string text = envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (auto channels = native.channels.lock(); channels && !channels->fits_one_message(text.size())) {
    text = Json{{"channel", channels->open(native.owner, std::move(text))}}.dump();
  }
  // The envelope travels as JSON text, which the page object parses: a string crosses to
  // the page for less than the object it would otherwise become here.
  auto value = g_object_ptr<JSCValue>::adopt(jsc_value_new_string(native.context.get(), text.c_str()));
  if (value) {
    webkit_script_message_reply_return_value(native.reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(native.reply.get(), "invalid reply");
  }
}

}  // namespace kavro::fw::detail
