#pragma once
// The way back to one page promise. Thread-safe; the reply itself is sent on the main
// thread, and only the first answer counts.
#include <webkit/webkit.h>

#include <atomic>
#include <memory>
#include <string>

#include "facilities/channel_table.hpp"
#include "gobject_ptr.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

inline void unref_reply(WebKitScriptMessageReply* reply) { webkit_script_message_reply_unref(reply); }
using reply_ptr = handle<WebKitScriptMessageReply, unref_reply>;

class ReplyChannel {
 public:
  // Takes references of its own on `reply` and `context`.
  ReplyChannel(std::string command, WebKitScriptMessageReply* reply, JSCContext* context);
  ReplyChannel(const ReplyChannel&) = delete;
  ReplyChannel& operator=(const ReplyChannel&) = delete;
  // An unanswered channel rejects, so the page's promise never hangs on a lost call.
  ~ReplyChannel();

  // A reply too large for one message goes into `channels` under `owner`, and the page is
  // sent the channel's number to fetch it by.
  void stream_large_replies(std::weak_ptr<ChannelTable> channels, std::string owner);

  void resolve(Json value);
  void reject(std::string error_text);
  bool answered() const { return answered_.load(); }
  const std::string& command() const { return command_; }

 private:
  // Touched on the main thread only, so the web view's objects are released there.
  struct Native {
    reply_ptr reply;
    g_object_ptr<JSCContext> context;
    std::weak_ptr<ChannelTable> channels;
    std::string owner;
  };
  void send(Json envelope);
  static void deliver(Native& native, const Json& envelope);

  std::string command_;
  std::atomic<bool> answered_{false};
  std::unique_ptr<Native> native_;
};

}  // namespace kavro::fw::detail
