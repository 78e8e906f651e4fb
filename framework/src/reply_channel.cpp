#include "reply_channel.hpp"

#include <utility>

#include "main_thread.hpp"

namespace kavro::fw::detail {

namespace {

// Invalid UTF-8 in a reply must not stop the reply; it is replaced.
std::string envelope_text(const Json& envelope) {
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

ReplyChannel::ReplyChannel(std::string command, std::unique_ptr<NativeReply> native)
    : command_(std::move(command)), native_(std::move(native)) {}

ReplyChannel::~ReplyChannel() {
  // Does nothing when the channel was answered: the native reply went with the answer.
  send(Json{{"ok", false}, {"error", "Command " + command_ + " gave no reply"}});
}

void ReplyChannel::resolve(Json value) { send(Json{{"ok", true}, {"value", std::move(value)}}); }

void ReplyChannel::reject(std::string error_text) {
  send(Json{{"ok", false}, {"error", std::move(error_text)}});
}

void ReplyChannel::send(Json envelope) {
  if (answered_.exchange(true) || !native_) return;
  if (on_main_thread()) {
    native_->send(envelope_text(envelope));
    native_.reset();
    return;
  }
  // The native reply is released on the main thread too.
  std::shared_ptr<NativeReply> native(std::move(native_));
  post_to_main([native = std::move(native), text = envelope_text(envelope)] { native->send(text); });
}

}  // namespace kavro::fw::detail
