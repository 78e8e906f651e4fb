#pragma once
#include <string>
#include <string_view>

namespace kavro::shell {

// The main window's initialization script: the page globals, then the bridge script.
std::string main_window_init_script(std::string_view start_address, std::string_view boot_language,
                                    std::string_view bridge_script);

// A further window's initialization script: the panel address global, then the bridge
// script. It has no boot language.
std::string new_window_init_script(std::string_view panel_address, std::string_view bridge_script);

}  // namespace kavro::shell
