#pragma once
// Win32 file times (100-nanosecond ticks since 1601) as the platform layer's file times.
#include <windows.h>

#include <chrono>
#include <cstdint>

#include "kavro/platform/files.hpp"

namespace kavro::platform::win {

inline FileTime to_file_time(const FILETIME& ft) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;
  const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) |
                                               ft.dwLowDateTime);
  return FileTime(std::chrono::duration_cast<FileTime::duration>(Ticks(ticks - kTicksFrom1601To1970)));
}

inline FileStamp to_file_stamp(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileStamp{info.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                   to_file_time(info.ftLastWriteTime)};
}

// Sharing that lets others read, write, rename and delete a file this process holds open,
// as they could on Linux.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file that a scanner or indexer holds for a moment, or one whose deletion is still
// pending, answers with these; they pass if tried again shortly.
inline bool is_transient_open_error(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
         code == ERROR_LOCK_VIOLATION;
}

}  // namespace kavro::platform::win
