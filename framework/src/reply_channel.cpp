#include "reply_channel.hpp"

#include <utility>

#include "main_thread.hpp"

namespace kavro::fw::detail {

namespace {

// Invalid UTF-8 in a reply must not stop the reply; it is replaced.
std::string envelope_text(const Json& envelope) {
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// On the main thread, where the channel table lives.
std::string wire_text(std::string text, const std::weak_ptr<ChannelTable>& channels, const std::string& owner) {
  auto table = channels.lock();
  if (!table || table->fits_one_message(text.size())) return text;
  return Json{{"channel", table->open(owner, std::move(text))}}.dump();
}

}  // namespace

void ReplyChannel::stream_large_replies(std::weak_ptr<ChannelTable> channels, std::string owner) {
  channels_ = std::move(channels);
  owner_ = std::move(owner);
}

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
    native_->send(wire_text(envelope_text(envelope), channels_, owner_));
    native_.reset();
    return;
  }
  // The native reply is released on the main thread too.
  std::shared_ptr<NativeReply> native(std::move(native_));
  post_to_main([native = std::move(native), text = envelope_text(envelope), channels = channels_, owner = owner_] {
    native->send(wire_text(text, channels, owner));
  });
}

}  // namespace kavro::fw::detail
