#pragma once
// Menu accelerators as pages write them ("Ctrl+Shift+Q", "CmdOrCtrl+S", "Alt+F4") turned
// into the toolkit's accelerator text ("<Control><Shift>q").
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

// The key is the last part: one letter or digit, or a key name ("F4", "Delete", "Space");
// the parts before it are modifiers. Fails on an unknown modifier, an empty part or no key.
// Whether the toolkit knows the key name is checked where the accelerator is used.
kavro::expected<std::string, std::string> accelerator_to_toolkit(std::string_view text);

}  // namespace kavro::fw::detail
