/*
 * Carries one command call to its handler, with its state on the heap so that a move only hands
 * over a pointer. resolve and reject pass the answer on to the shared reply channel.
 */
#include "kavro/fw/command_call.hpp"

#include "reply_channel.hpp"

namespace kavro::fw {

struct CommandCall::State {
  std::string name;
  Args args;
  std::optional<Window> window;
  // Not owned: a call kept for a later answer does not keep the application alive.
  Application* app;
  std::shared_ptr<detail::ReplyChannel> reply;
};

CommandCall::CommandCall(std::string name, Args args, std::optional<Window> window, Application& app,
                         std::shared_ptr<detail::ReplyChannel> reply)
    : state_(std::make_unique<State>(
          State{std::move(name), std::move(args), std::move(window), &app, std::move(reply)})) {}

// Defaulted here, where State is complete. A moved-from call has no state, so its accessors must
// not be used.
CommandCall::CommandCall(CommandCall&&) noexcept = default;
CommandCall& CommandCall::operator=(CommandCall&&) noexcept = default;
CommandCall::~CommandCall() = default;

const std::string& CommandCall::name() const { return state_->name; }
const Args& CommandCall::args() const { return state_->args; }

kavro::expected<Window, std::string> CommandCall::window() const {
  if (!state_->window) return kavro::unexpected("command `" + state_->name + "` was not called from a window");
  return *state_->window;
}

Application& CommandCall::app() const { return *state_->app; }

void CommandCall::resolve(Json value) { state_->reply->resolve(std::move(value)); }

void CommandCall::reject(std::string error_text) { state_->reply->reject(std::move(error_text)); }

}  // namespace kavro::fw
