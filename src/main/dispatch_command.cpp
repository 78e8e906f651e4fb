#include "dispatch_command.hpp"

#include <string_view>
#include <unordered_map>

#include "own_commands.hpp"
#include "speech_commands.hpp"

namespace kavro::shell {
namespace {

using Inline = void (*)(fw::CommandCall&);

const std::unordered_map<std::string_view, Inline>& inline_commands() {
  static const std::unordered_map<std::string_view, Inline> table{
      {"kavro_app_ready", kavro_app_ready},
      {"kavro_gate_open", kavro_gate_open},
      {"kavro_gate_show", kavro_gate_open},
      {"kavro_open_app_window", kavro_open_app_window},
      {"tts_available", tts_available},
      {"tts_speak", tts_speak},
      {"tts_stop", tts_stop},
  };
  return table;
}

}  // namespace

bool dispatch_command(fw::CommandCall&& call) {
  const auto& table = inline_commands();
  auto it = table.find(call.name());
  if (it == table.end()) return false;
  it->second(call);
  return true;
}

}  // namespace kavro::shell
