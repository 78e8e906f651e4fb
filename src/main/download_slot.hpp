#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

namespace kavro::shell {

// One installer download, as the page announced and sent it.
struct Download {
  std::filesystem::path path;
  std::uint64_t total = 0;  // 0: the page announced no size
  std::uint64_t received = 0;
};

// The update commands' one piece of shared state: at most one download at a time.
struct DownloadSlot {
  std::mutex mutex;
  std::optional<Download> download;
};

}  // namespace kavro::shell
