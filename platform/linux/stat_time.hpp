#pragma once
// The modification times that stat reports, as the platform layer's file times.
#include <sys/stat.h>

#include <chrono>

#include "kavro/platform/files.hpp"

namespace kavro::platform {

inline FileTime to_file_time(const struct timespec& ts) {
  using namespace std::chrono;
  return FileTime(duration_cast<FileTime::duration>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
}

}  // namespace kavro::platform
