#pragma once
// One call of a page as the web view handed it over, before the bridge judged it.
#include <memory>
#include <optional>
#include <string>

#include "kavro/fw/args.hpp"
#include "reply_channel.hpp"

namespace kavro::fw::detail {

// What the page object put around the call. Empty strings where a part was missing or
// was not a string.
struct CallEnvelope {
  std::string key;
  std::string origin;  // the origin its document had when the page object was made
  std::optional<std::string> command;
};

// The web view's call object: its arguments, read only when the call is run, and its reply.
class PageCall {
 public:
  virtual ~PageCall() = default;
  // nullopt when the arguments nest too deeply.
  virtual std::optional<Args> read_args(std::string command) = 0;
  virtual std::unique_ptr<NativeReply> take_reply() = 0;
};

}  // namespace kavro::fw::detail
