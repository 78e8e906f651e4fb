/*
 * Returns the user's Windows display language as its numeric language identifier.
 */
#include "kavro/platform/ui_language.hpp"

#include <windows.h>

namespace kavro::platform {

std::uint16_t user_default_ui_language() { return GetUserDefaultUILanguage(); }

}  // namespace kavro::platform
