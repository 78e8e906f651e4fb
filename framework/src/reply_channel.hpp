#pragma once
// The way back to one page promise. Thread-safe; the reply itself is sent on the main
// thread, and only the first answer counts.
#include <atomic>
#include <memory>
#include <string>

#include "facilities/channel_table.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

// The web view's side of one reply. Used on the main thread only.
class NativeReply {
 public:
  virtual ~NativeReply() = default;
  // Settles the page's promise with the reply envelope as JSON text.
  virtual void send(const std::string& envelope_json) = 0;
};

class ReplyChannel {
 public:
  ReplyChannel(std::string command, std::unique_ptr<NativeReply> native);
  ReplyChannel(const ReplyChannel&) = delete;
  ReplyChannel& operator=(const ReplyChannel&) = delete;
  // An unanswered channel rejects, so the page's promise never hangs on a lost call.
  ~ReplyChannel();

  // A reply too large for one message goes into `channels` under `owner`, and the page is
  // sent the channel's number to fetch it by. Set before the call is answered.
  void stream_large_replies(std::weak_ptr<ChannelTable> channels, std::string owner);

  void resolve(Json value);
  void reject(std::string error_text);
  bool answered() const { return answered_.load(); }
  const std::string& command() const { return command_; }

 private:
  void send(std::string envelope);

  std::string command_;
  std::atomic<bool> answered_{false};
  std::unique_ptr<NativeReply> native_;
  std::weak_ptr<ChannelTable> channels_;
  std::string owner_;
};

}  // namespace kavro::fw::detail
