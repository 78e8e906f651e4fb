#pragma once
// A real window manager on the test's display, for tests of window states (maximized,
// fullscreen) that only a window manager carries out.
#include <sys/types.h>

namespace kavro::e2e {

class WindowManager {
 public:
  // Starts it and waits until it manages the display; ready() says whether it does.
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace kavro::e2e
