#pragma once
// The way back to one page promise. Thread-safe; the reply itself is sent on the main
// thread, and only the first answer counts.
#include <webkit/webkit.h>

#include <atomic>
#include <string>

#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

class ReplyChannel {
 public:
  // Takes references of its own on `reply` and `context`.
  ReplyChannel(std::string command, WebKitScriptMessageReply* reply, JSCContext* context);
  ReplyChannel(const ReplyChannel&) = delete;
  ReplyChannel& operator=(const ReplyChannel&) = delete;
  // An unanswered channel rejects, so the page's promise never hangs on a lost call.
  ~ReplyChannel();

  void resolve(Json value);
  void reject(std::string error_text);
  bool answered() const { return answered_.load(); }
  const std::string& command() const { return command_; }

 private:
  struct Native {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
  };
  void send(Json envelope);
  static void deliver(Native* native, const Json& envelope);
  static void release(Native* native);

  std::string command_;
  std::atomic<bool> answered_{false};
  Native* native_;
};

}  // namespace kavro::fw::detail
