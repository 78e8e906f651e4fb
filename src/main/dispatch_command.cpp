#include "dispatch_command.hpp"

#include <memory>
#include <string_view>
#include <unordered_map>

#include "own_commands.hpp"
#include "panel_address.hpp"
#include "signin_commands.hpp"
#include "speech_commands.hpp"
#include "update_commands.hpp"
#include "window_commands.hpp"

namespace kavro::shell {
namespace {

using Inline = void (*)(fw::CommandCall&);
using Task = void (*)(fw::CommandCall&);

const std::unordered_map<std::string_view, Inline>& inline_commands() {
  static const std::unordered_map<std::string_view, Inline> table{
      {"kavro_app_ready", kavro_app_ready},
      {"kavro_gate_open", kavro_gate_open},
      {"kavro_gate_show", kavro_gate_open},
      {"kavro_open_app_window", kavro_open_app_window},
      {"tts_available", tts_available},
      {"tts_speak", tts_speak},
      {"tts_stop", tts_stop},
      // The sign-in commands other than the state hand their work to the blocking pool.
      {"kavro_signin_state", [](fw::CommandCall& c) { kavro_signin_state(c, is_own_page); }},
      {"kavro_signin_mint", [](fw::CommandCall& c) { kavro_signin_mint(c, is_own_page); }},
      {"kavro_signin_share", [](fw::CommandCall& c) { kavro_signin_share(c, is_own_page); }},
      {"kavro_signin_forget", kavro_signin_forget},
      {"kavro_signin_forget_here",
       [](fw::CommandCall& c) { kavro_signin_forget_here(c, is_own_page, panel_address()); }},
      {"kavro_update_begin", kavro_update_begin},
      {"kavro_update_chunk", kavro_update_chunk},
      {"kavro_update_install", kavro_update_install},
  };
  return table;
}

const std::unordered_map<std::string_view, Task>& task_commands() {
  static const std::unordered_map<std::string_view, Task> table{
      {"kavro_window_ctl", kavro_window_ctl},
      {"kavro_open_window", kavro_open_window},
  };
  return table;
}

void spawn_task(Task task, fw::CommandCall&& call) {
  fw::Application& app = call.app();
  // The runtime takes copyable work; the call itself is move-only.
  app.tasks().spawn([task, &app, moved = std::make_shared<fw::CommandCall>(std::move(call))]() mutable {
    task(*moved);
    // The call holds its window, whose last handle must go on the main thread.
    app.post([done = std::move(moved)] {});
  });
}

}  // namespace

bool dispatch_command(fw::CommandCall&& call) {
  if (auto it = inline_commands().find(call.name()); it != inline_commands().end()) {
    it->second(call);
    return true;
  }
  if (auto it = task_commands().find(call.name()); it != task_commands().end()) {
    spawn_task(it->second, std::move(call));
    return true;
  }
  return false;
}

}  // namespace kavro::shell
