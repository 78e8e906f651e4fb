#include "glib_deadline_loop.hpp"

#include <memory>

namespace kavro::platform::glib {
namespace {

using Clock = std::chrono::steady_clock;

// Enough for a cancelled D-Bus call to report back; a peer that hangs keeps nobody waiting
// longer than this past the deadline.
constexpr std::chrono::milliseconds kCancelGrace{500};
// Work that a finished call left queued (such as released signal subscriptions) is run
// before the context goes, so that nothing keeps it alive.
constexpr int kMaxDrainIterations = 100;

struct Completion {
  g_object_ptr<GAsyncResult> result;
};

// The completion is shared with the callback, which may come after the loop gave up.
void on_ready(GObject*, GAsyncResult* result, gpointer data) {
  auto* shared = static_cast<std::shared_ptr<Completion>*>(data);
  (*shared)->result = g_object_ptr<GAsyncResult>::retain(result);
  delete shared;
}

gboolean wake(gpointer) { return G_SOURCE_REMOVE; }

// Blocks in one iteration of `context` until something is dispatched or `until` passes.
void iterate_until(GMainContext* context, Clock::time_point until) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  if (left.count() < 0) left = std::chrono::milliseconds{0};
  GSource* timer = g_timeout_source_new(static_cast<guint>(left.count()));
  g_source_set_callback(timer, wake, nullptr, nullptr);
  g_source_attach(timer, context);
  g_main_context_iteration(context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
}

}  // namespace

DeadlineLoop::DeadlineLoop(std::chrono::milliseconds budget)
    : context_(g_main_context_new()),
      cancellable_(g_object_ptr<GCancellable>::adopt(g_cancellable_new())),
      deadline_(Clock::now() + budget) {
  g_main_context_push_thread_default(context_);
}

DeadlineLoop::~DeadlineLoop() {
  if (!abandoned_) {
    for (int i = 0; i < kMaxDrainIterations && g_main_context_iteration(context_, FALSE); ++i) {
    }
  }
  g_main_context_pop_thread_default(context_);
  g_main_context_unref(context_);
}

g_object_ptr<GAsyncResult> DeadlineLoop::run(const AsyncStart& start) {
  if (timed_out_) return nullptr;
  auto completion = std::make_shared<Completion>();
  start(cancellable_.get(), on_ready, new std::shared_ptr<Completion>(completion));
  Clock::time_point give_up = deadline_ + kCancelGrace;
  while (!completion->result) {
    Clock::time_point now = Clock::now();
    if (!timed_out_ && now >= deadline_) {
      timed_out_ = true;
      g_cancellable_cancel(cancellable_.get());
      continue;
    }
    if (timed_out_ && now >= give_up) {
      // The operation still refers to the context, so the context must not be drained
      // or reused; its callback simply never runs.
      abandoned_ = true;
      return nullptr;
    }
    iterate_until(context_, timed_out_ ? give_up : deadline_);
  }
  return std::move(completion->result);
}

}  // namespace kavro::platform::glib
