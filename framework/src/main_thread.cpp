#include "main_thread.hpp"

#include <glib.h>

#include <atomic>
#include <memory>
#include <thread>

namespace kavro::fw::detail {

namespace {

std::atomic<std::thread::id> main_thread_id{};

gboolean run_once(gpointer data) {
  auto* work = static_cast<std::function<void()>*>(data);
  (*work)();
  return G_SOURCE_REMOVE;
}

void destroy_work(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void post_to_main(std::function<void()> work) {
  auto* owned = new std::function<void()>(std::move(work));
  g_idle_add_full(G_PRIORITY_DEFAULT, run_once, owned, destroy_work);
}

void mark_main_thread() { main_thread_id.store(std::this_thread::get_id()); }

bool on_main_thread() { return main_thread_id.load() == std::this_thread::get_id(); }

}  // namespace kavro::fw::detail
