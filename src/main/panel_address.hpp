#pragma once
#include <string>

namespace kavro::shell {

// The one built-in address of the panel; its host is the only host the shell trusts
// for its start address, new windows, new instances and own-page checks.
const std::string& panel_address();

}  // namespace kavro::shell
