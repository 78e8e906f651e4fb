/*
 * Answers the page's commands, each path ending in one reject or one resolve. The ready and gate
 * commands first check that the calling window shows the application's own page, while opening an
 * app window turns the given address into a program argument and starts this executable again with
 * it.
 */
#include "own_commands.hpp"

#include "app_window_address.hpp"
#include "kavro/platform/process.hpp"
#include "own_page.hpp"

namespace kavro::shell {

bool is_own_page(const fw::Window& window) {
  // The calling document's address, not the live one, which already shows the next page
  // while a navigation is pending.
  auto committed = window.committed_url();
  // Without a committed address the check gets nullopt and is false, so the ready and gate
  // commands are refused.
  return is_own_page_at(window.label(),
                        committed ? std::optional<url::Url>(*committed) : std::nullopt);
}

void kavro_app_ready(fw::CommandCall& call) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("ready: not the application's own page");
  call.resolve(nullptr);
}

void kavro_gate_open(fw::CommandCall& call) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("gate: not the application's own page");
  if (auto shown = window->show(); !shown) return call.reject(shown.error().text);
  call.resolve(nullptr);
}

void kavro_open_app_window(fw::CommandCall& call) {
  auto address = call.args().get<std::string>("url");
  if (!address) return call.reject(address.error());
  auto argument = app_window_argument(*address);
  if (!argument) return call.reject(argument.error());
  auto program = platform::current_executable();
  if (!program) return call.reject(program.error());
  // The new window belongs to a separate process; the reply tells only that this process was
  // started, not that a window opened.
  if (auto started = platform::start_detached(program->string(), {*argument}); !started) {
    return call.reject(started.error());
  }
  call.resolve(nullptr);
}

}  // namespace kavro::shell
