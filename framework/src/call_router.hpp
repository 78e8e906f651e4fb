#pragma once
// What a window's page bridge needs of the application, and nothing more: the permission
// check and the dispatch of a permitted call.
#include <memory>
#include <string>
#include <string_view>

#include "kavro/fw/acl.hpp"
#include "kavro/fw/args.hpp"

namespace kavro::fw::detail {

class PageBridge;
class ReplyChannel;

class CallRouter {
 public:
  virtual bool permitted(std::string_view command, const Caller& caller) const = 0;
  // A permitted call of the page that `from` serves.
  virtual void dispatch(PageBridge& from, std::string command, Args args,
                        std::shared_ptr<ReplyChannel> reply) = 0;

 protected:
  virtual ~CallRouter() = default;
};

}  // namespace kavro::fw::detail
