// A contender for the device lock, run as a real process by the soak tests. It takes the
// lock again and again; inside, it checks that nobody else is inside, increments a shared
// counter file by a non-atomic read and write, and logs its turn.
//
//   lock_contender --dir D --log L --counter C --iterations N
//                  [--inside M] [--hold-ms X] [--timeout-ms T] [--max-busy K]
//
// Exit codes: 0 done; 2 bad arguments; 3 the lock failed with an error text; 4 another
// holder was inside; 5 the lock stayed busy too often; 6 a file of the test failed.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "lock/device_lock.hpp"

namespace {

using kavro::signin::acquire_device_lock;
using kavro::signin::release_device_lock;

struct Options {
  std::string dir, log, counter, inside;
  long iterations = 0;
  long hold_ms = 0;
  long timeout_ms = 3000;
  long max_busy = 100;
};

bool parse(int argc, char** argv, Options& options) {
  std::map<std::string, std::string> values;
  for (int i = 1; i + 1 < argc; i += 2) values[argv[i]] = argv[i + 1];
  if (argc % 2 == 0) return false;
  auto text = [&](const char* key, std::string& out) {
    if (auto it = values.find(key); it != values.end()) out = it->second;
  };
  auto number = [&](const char* key, long& out) {
    if (auto it = values.find(key); it != values.end()) out = std::strtol(it->second.c_str(), nullptr, 10);
  };
  text("--dir", options.dir);
  text("--log", options.log);
  text("--counter", options.counter);
  text("--inside", options.inside);
  number("--iterations", options.iterations);
  number("--hold-ms", options.hold_ms);
  number("--timeout-ms", options.timeout_ms);
  number("--max-busy", options.max_busy);
  return !options.dir.empty() && !options.log.empty() && !options.counter.empty() &&
         options.iterations > 0;
}

long long read_counter(const std::string& path) {
  std::ifstream in(path);
  long long value = 0;
  in >> value;
  return value;
}

bool write_counter(const std::string& path, long long value) {
  const std::string temporary = path + ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << value << "\n";
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool append_line(int fd, const std::string& line) {
  return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "lock_contender: bad arguments\n");
    return 2;
  }
  int log = ::open(options.log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return 6;
  const std::string pid = std::to_string(::getpid());
  const auto timeout = std::chrono::milliseconds(options.timeout_ms);

  for (long turn = 0; turn < options.iterations; ++turn) {
    long busy = 0;
    auto lock = acquire_device_lock(options.dir, timeout);
    while (!lock) {
      if (lock.error().text) {
        std::fprintf(stderr, "lock_contender: %s\n", lock.error().text->c_str());
        return 3;
      }
      if (++busy > options.max_busy) return 5;
      lock = acquire_device_lock(options.dir, timeout);
    }
    if (!options.inside.empty()) {
      int marker = ::open(options.inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (marker < 0) {
        std::fprintf(stderr, "lock_contender %s: another holder is inside\n", pid.c_str());
        return 4;
      }
      ::close(marker);
    }
    const long long value = read_counter(options.counter);
    if (!append_line(log, "enter " + pid + " " + std::to_string(value) + "\n")) return 6;
    if (options.hold_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.hold_ms));
    } else {
      ::sched_yield();
    }
    if (!write_counter(options.counter, value + 1)) return 6;
    if (!append_line(log, "leave " + pid + " " + std::to_string(value + 1) + "\n")) return 6;
    if (!options.inside.empty() && ::unlink(options.inside.c_str()) != 0) return 6;
    release_device_lock(*lock);
  }
  ::close(log);
  return 0;
}
