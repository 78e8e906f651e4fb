#pragma once
#include <string_view>

namespace kavro::shell {

// Sets the variable to "1"; a refusal by the OS stops the process.
void set_env_default_one(std::string_view name);

// Sets the two web-view rendering defaults that are absent. Call while the main thread
// is the only thread.
void apply_env_defaults();

}  // namespace kavro::shell
