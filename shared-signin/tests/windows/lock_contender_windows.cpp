// One contender for the device lock: takes it TURNS times in DIR, and while it holds it
// appends "in PID" and "out PID" lines to LOG, so that the test can prove that no two
// holders overlapped. Exit code 0 when every turn got the lock, 1 otherwise.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "lock/device_lock.hpp"

namespace {

void append(const std::string& log, const std::string& line) {
  HANDLE out = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string dir = argv[1];
  const int turns = std::atoi(argv[2]);
  const std::string log = argv[3];
  const std::string pid = std::to_string(GetCurrentProcessId());
  int failures = 0;
  for (int turn = 0; turn < turns; ++turn) {
    auto lock = kavro::signin::acquire_device_lock(dir, std::chrono::seconds(60));
    if (!lock) {
      ++failures;
      continue;
    }
    append(log, "in " + pid + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    append(log, "out " + pid + "\n");
    kavro::signin::release_device_lock(*lock);
  }
  return failures == 0 ? 0 : 1;
}
