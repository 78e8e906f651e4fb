#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::platform {

// Runs `work` on a new named thread with a stack of `stack_bytes` and waits for it.
// Fails only when the thread cannot be created; the text is the OS's description.
kavro::expected<void, std::string> run_on_thread_with_stack(std::string_view name,
                                                            std::size_t stack_bytes,
                                                            std::function<void()> work);

}  // namespace kavro::platform
