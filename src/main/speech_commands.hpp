#pragma once
// The page's speech commands. Their arguments are read at once; the program runs happen
// on the speech queue, never on the main thread, and the reply comes from there.
#include <optional>
#include <string>

#include "kavro/fw/application.hpp"

namespace kavro::shell {

// "spd-say" when `which` finds it, looked up afresh on every call.
std::optional<std::string> find_tts_backend();

void tts_available(fw::CommandCall& call);
void tts_speak(fw::CommandCall& call);
void tts_stop(fw::CommandCall& call);

}  // namespace kavro::shell
