#pragma once
#include <cstdint>
#include <string>

namespace kavro::shell {

// The main window's title for a Windows language identifier: Persian (primary
// language 0x29, any sublanguage) gets the Persian title, everything else the English.
std::string title_for_language(std::uint16_t language_id);

// The title for the user's interface language.
std::string window_title();

}  // namespace kavro::shell
