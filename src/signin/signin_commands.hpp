#pragma once
// The page's five sign-in commands. They check the caller and the switch, and put the
// work on the shared record on the blocking pool; only the state is read at once.
#include <string>

#include "kavro/fw/application.hpp"

namespace kavro::shell {

// The own-page check of the calling window, given by the shell core.
using OwnPageCheck = bool (*)(const fw::Window& window);

void kavro_signin_state(fw::CommandCall& call, OwnPageCheck is_own_page);
void kavro_signin_mint(fw::CommandCall& call, OwnPageCheck is_own_page);
void kavro_signin_share(fw::CommandCall& call, OwnPageCheck is_own_page);
// Any admitted page may sign the device out, as the other applications' pages may.
void kavro_signin_forget(fw::CommandCall& call);
// Also clears the calling window's website data and loads `panel_address` in it.
void kavro_signin_forget_here(fw::CommandCall& call, OwnPageCheck is_own_page,
                              const std::string& panel_address);

}  // namespace kavro::shell
