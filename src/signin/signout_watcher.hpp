#pragma once
// Follows sign-outs made elsewhere (another application, the command line, or this
// process's own forget): on a newer sign-out marker the main window loses its website
// data and shows the start address again, behind the panel's sign-in wall.
#include <string>

#include "kavro/fw/application.hpp"

namespace kavro::shell {

// Main thread. True while the watcher should go on: the window still answers, and a
// navigation it asked for was accepted.
bool check_signed_out_elsewhere(fw::Window& window, const std::string& start);

// The two triggers of the check, each with its own copy of the start address (never the
// hand-off address): a gained focus of the main window, and a thread every 1.5 seconds.
void install_focus_hook(fw::Application& app, fw::Window& main, const std::string& start);
void start_signout_watcher(fw::Window main, const std::string& start);

// The focus hook first, then the thread.
void install_signout_watcher(fw::Application& app, fw::Window main, const std::string& start);

}  // namespace kavro::shell
