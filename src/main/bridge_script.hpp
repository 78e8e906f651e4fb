#pragma once
#include <string_view>

namespace kavro::shell {

// The bridge script asset, as every window's initialization script ends with it.
std::string_view bridge_script();

}  // namespace kavro::shell
