#include "kavro/platform/thread.hpp"

#include <pthread.h>

#include <system_error>

namespace kavro::platform {
namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> work;
};

void* thread_main(void* arg) {
  auto* start = static_cast<ThreadStart*>(arg);
  // Linux limits thread names to 15 bytes.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->work();
  return nullptr;
}

}  // namespace

kavro::expected<void, std::string> run_on_thread_with_stack(std::string_view name,
                                                            std::size_t stack_bytes,
                                                            std::function<void()> work) {
  ThreadStart start{std::string(name), std::move(work)};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, &start);
  pthread_attr_destroy(&attr);
  if (rc != 0) return kavro::unexpected(std::system_category().message(rc));
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace kavro::platform
