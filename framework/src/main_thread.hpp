#pragma once
// The one way back to the main thread.
#include <functional>

namespace kavro::fw::detail {

// Queues `work` to run on the main loop's thread. Thread-safe; never runs `work` inline,
// so a caller on the main thread is not re-entered.
void post_to_main(std::function<void()> work);

// Records the calling thread as the main thread; called once when the application is built.
void mark_main_thread();

// True on the thread that built the application and runs its event loop.
bool on_main_thread();

}  // namespace kavro::fw::detail
