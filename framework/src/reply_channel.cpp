#include "reply_channel.hpp"

#include <utility>

#include "main_thread.hpp"

namespace kavro::fw::detail {

namespace {

// Invalid UTF-8 in a reply must not stop the reply; it is replaced.
std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The envelope is written around the value's text, so the value is not copied into a
// further JSON object first.
std::string resolved_text(const Json& value) { return "{\"ok\":true,\"value\":" + json_text(value) + "}"; }
std::string rejected_text(std::string error) { return "{\"ok\":false,\"error\":" + json_text(Json(std::move(error))) + "}"; }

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
  if (answered_.exchange(true) || !native_) return;
  send(rejected_text("Command " + command_ + " gave no reply"));
}

void ReplyChannel::resolve(Json value) {
  if (answered_.exchange(true) || !native_) return;
  send(resolved_text(value));
}

void ReplyChannel::reject(std::string error_text) {
  if (answered_.exchange(true) || !native_) return;
  send(rejected_text(std::move(error_text)));
}

void ReplyChannel::send(std::string envelope) {
  // An answer on the main thread goes to the page at once, without a hop through the loop.
  if (on_main_thread()) {
    native_->send(wire_text(std::move(envelope), channels_, owner_));
    native_.reset();
    return;
  }
  // The native reply is released on the main thread too.
  std::shared_ptr<NativeReply> native(std::move(native_));
  post_to_main([native = std::move(native), text = std::move(envelope), channels = channels_, owner = owner_] {
    native->send(wire_text(text, channels, owner));
  });
}

}  // namespace kavro::fw::detail
