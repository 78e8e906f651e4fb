#include "glib_deadline_loop.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kavro::platform::glib {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kBudget{300};

gboolean task_succeeds(GAsyncResult* result) {
  GError* error = nullptr;
  gboolean value = g_task_propagate_boolean(reinterpret_cast<GTask*>(result), &error);
  if (error != nullptr) g_error_free(error);
  return value;
}

TEST(DeadlineLoop, GivesTheResultOfAFinishedOperation) {
  DeadlineLoop loop(kBudget);
  auto result = loop.run([](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    GTask* task = g_task_new(nullptr, cancellable, done, data);
    g_task_return_boolean(task, TRUE);
    g_object_unref(task);
  });
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(task_succeeds(result.get()));
  EXPECT_FALSE(loop.timed_out());
}

// Work on another thread that ends only when it is cancelled, as a D-Bus call to a peer
// that never answers does.
void wait_for_cancellation(GTask* task, gpointer, gpointer, GCancellable* cancellable) {
  for (int i = 0; i < 1000 && !g_cancellable_is_cancelled(cancellable); ++i) {
    std::this_thread::sleep_for(milliseconds{5});
  }
  g_task_return_boolean(task, FALSE);
}

TEST(DeadlineLoop, CancelsAnOperationAtTheDeadline) {
  DeadlineLoop loop(kBudget);
  Clock::time_point start = Clock::now();
  auto result = loop.run([](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    GTask* task = g_task_new(nullptr, cancellable, done, data);
    g_task_run_in_thread(task, wait_for_cancellation);
    g_object_unref(task);
  });
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(loop.timed_out());
  EXPECT_GE(Clock::now() - start, kBudget);
  EXPECT_FALSE(task_succeeds(result.get()));

  bool started = false;
  auto later = loop.run([&](GCancellable*, GAsyncReadyCallback, gpointer) { started = true; });
  EXPECT_EQ(later, nullptr);
  EXPECT_FALSE(started);
}

TEST(DeadlineLoop, GivesUpOnAnOperationThatIgnoresCancellation) {
  GTask* stuck = nullptr;
  Clock::time_point start = Clock::now();
  {
    DeadlineLoop loop(kBudget);
    auto result = loop.run([&](GCancellable*, GAsyncReadyCallback done, gpointer data) {
      stuck = g_task_new(nullptr, nullptr, done, data);
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(loop.timed_out());
  }
  EXPECT_LT(Clock::now() - start, kBudget + milliseconds{5000});
  ASSERT_NE(stuck, nullptr);

  // The operation finishing after its loop is gone must touch nothing that was freed.
  GMainContext* context = g_task_get_context(stuck);
  g_main_context_ref(context);
  g_task_return_boolean(stuck, TRUE);
  g_object_unref(stuck);
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_unref(context);
}

}  // namespace
}  // namespace kavro::platform::glib
