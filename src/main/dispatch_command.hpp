#pragma once
#include "kavro/fw/application.hpp"

namespace kavro::shell {

// The application's one command handler: true when the name is one of the shell's own
// (the call has then been answered or handed to a task), false otherwise.
bool dispatch_command(fw::CommandCall&& call);

}  // namespace kavro::shell
