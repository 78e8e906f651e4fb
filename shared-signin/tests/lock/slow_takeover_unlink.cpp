// Linked into a second build of the contender: it replaces the C library's unlink so that
// removing an abandoned "device.lock" pauses up to 3 ms first. That widens the gap between
// judging a lock file abandoned and removing it, where two contenders could remove each
// other's fresh lock, from microseconds to a span the soak test hits many times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>

namespace {

bool looks_abandoned(const char* path) {
  struct stat st {};
  if (::lstat(path, &st) != 0) return false;
  return std::chrono::system_clock::now().time_since_epoch() - std::chrono::seconds(st.st_mtim.tv_sec) >
         std::chrono::seconds(20);
}

}  // namespace

extern "C" int unlink(const char* path) noexcept {
  std::string_view name(path);
  if (name.ends_with("/device.lock") && looks_abandoned(path)) {
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
  }
  return ::unlinkat(AT_FDCWD, path, 0);
}
