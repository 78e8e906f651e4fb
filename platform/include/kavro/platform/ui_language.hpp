#pragma once
#include <cstdint>

namespace kavro::platform {

// The user's default user-interface language as a Windows language identifier
// (primary language in the low 10 bits). Linux derives it from the locale variables.
std::uint16_t user_default_ui_language();

}  // namespace kavro::platform
