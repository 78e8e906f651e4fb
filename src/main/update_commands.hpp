#pragma once
// The self-update commands: the page hands over an installer in base64 pieces, the shell
// writes it to the download folder, reports progress, then starts it and quits.
#include "kavro/fw/application.hpp"
#include "update_progress.hpp"

namespace kavro::shell {

void kavro_update_begin(fw::CommandCall& call);
void kavro_update_chunk(fw::CommandCall& call);
void kavro_update_install(fw::CommandCall& call);

// Sends the progress event to every page of every window.
void emit_update_progress(fw::Application& app, const UpdateProgress& progress);

// Body of the thread that ends the program a little after an installer started.
void exit_after_install(fw::Application& app);

}  // namespace kavro::shell
