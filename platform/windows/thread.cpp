#include "kavro/platform/thread.hpp"

#include <windows.h>

#include "handle.hpp"
#include "wide_text.hpp"

namespace kavro::platform {
namespace {

DWORD WINAPI thread_main(void* arg) {
  (*static_cast<std::function<void()>*>(arg))();
  return 0;
}

}  // namespace

// The name only helps a debugger, and this toolchain's headers lack the call that sets it.
kavro::expected<void, std::string> run_on_thread_with_stack(std::string_view /*name*/,
                                                            std::size_t stack_bytes,
                                                            std::function<void()> work) {
  // The size is what the thread reserves, not only what it commits at first.
  win::Handle thread(CreateThread(nullptr, stack_bytes, thread_main, &work,
                                  STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread) return kavro::unexpected(win::error_text(GetLastError()));
  WaitForSingleObject(thread.get(), INFINITE);
  return {};
}

}  // namespace kavro::platform
