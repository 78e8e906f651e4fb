#pragma once
// One command call of a page, handed to the application's command handler.
#include <functional>
#include <memory>
#include <string>

#include "kavro/base/expected.hpp"
#include "kavro/fw/args.hpp"
#include "kavro/fw/types.hpp"
#include "kavro/fw/window.hpp"

namespace kavro::fw {

class Application;

namespace detail {
class ReplyChannel;
}

// Move-only. Reply exactly once; a call dropped without a reply after its handler took it
// is rejected with a text that says so, so the page's promise never hangs.
class CommandCall {
 public:
  CommandCall(std::string name, Args args, std::optional<Window> window, Application& app,
              std::shared_ptr<detail::ReplyChannel> reply);
  CommandCall(CommandCall&&) noexcept;
  CommandCall& operator=(CommandCall&&) noexcept;
  CommandCall(const CommandCall&) = delete;
  CommandCall& operator=(const CommandCall&) = delete;
  ~CommandCall();

  const std::string& name() const;
  const Args& args() const;
  // The calling window; an error text when the call came from no window.
  kavro::expected<Window, std::string> window() const;
  Application& app() const;

  // Thread-safe: may be called from a task thread; the reply hops to the main thread.
  void resolve(Json value);
  // Thread-safe; the page's promise rejects with this string.
  void reject(std::string error_text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// true: the name is known (the call was answered or moved to a task);
// false: unknown, and the framework answers "Command <name> not found".
using CommandHandler = std::function<bool(CommandCall&&)>;

}  // namespace kavro::fw
