#pragma once
// The sign-out marker "signed-out-at" in the sign-in folder: the time of the latest shared
// sign-out in milliseconds since the Unix epoch, as decimal text and a line feed.
#include <cstdint>
#include <filesystem>

namespace kavro::signin {

// The marker's value; 0 when the file is missing, unreadable or does not hold a number.
std::int64_t read_signed_out_at(const std::filesystem::path& dir);

// Replaces the marker in one step, so that a reader never sees it half written. `dir`
// must exist. False when the marker could not be written; it is then unchanged.
bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t value);

}  // namespace kavro::signin
