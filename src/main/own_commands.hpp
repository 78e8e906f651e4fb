#pragma once
#include "kavro/fw/application.hpp"

namespace kavro::shell {

// The own-page check for a command's calling window.
bool is_own_page(const fw::Window& window);

void kavro_app_ready(fw::CommandCall& call);
void kavro_gate_open(fw::CommandCall& call);  // also answers kavro_gate_show
void kavro_open_app_window(fw::CommandCall& call);

}  // namespace kavro::shell
