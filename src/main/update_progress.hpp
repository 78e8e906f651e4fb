#pragma once
#include <cstdint>
#include <string>

namespace kavro::shell {

inline constexpr char kUpdateProgressEvent[] = "kavro://update-progress";

struct UpdateProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
  std::int32_t percent = -1;
};

// -1 when the total is unknown (0); else received / total as a percentage, rounded half
// away from zero and at most 100.
std::int32_t update_percent(std::uint64_t received, std::uint64_t total);

UpdateProgress update_progress(std::uint64_t received, std::uint64_t total);

// The event's payload as JSON text, its keys in the order the page relies on.
std::string update_progress_json(const UpdateProgress& progress);

}  // namespace kavro::shell
