#pragma once
// Runs the asynchronous GLib steps of one call on a private main context of the calling
// thread, all bound by one deadline, so that a peer that never answers cannot freeze the
// caller.
#include <gio/gio.h>

#include <chrono>
#include <functional>

#include "kavro/platform/glib_owner.hpp"

namespace kavro::platform::glib {

using kavro::glib::g_object_ptr;

using AsyncStart = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

class DeadlineLoop {
 public:
  explicit DeadlineLoop(std::chrono::milliseconds budget);
  ~DeadlineLoop();
  DeadlineLoop(const DeadlineLoop&) = delete;
  DeadlineLoop& operator=(const DeadlineLoop&) = delete;

  // Starts one operation and waits for its result. When the deadline passes, the
  // operation is cancelled and given a short grace to wind down; nullptr when it did not.
  g_object_ptr<GAsyncResult> run(const AsyncStart& start);

  // True once the deadline has passed; a result that arrives after that is a cancelled one.
  bool timed_out() const { return timed_out_; }

 private:
  GMainContext* context_;
  g_object_ptr<GCancellable> cancellable_;
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
  bool abandoned_ = false;
};

}  // namespace kavro::platform::glib
