#pragma once
// The sign-out marker "signed-out-at" in the sign-in folder: the time of the latest shared
// sign-out in milliseconds since the Unix epoch, as decimal text and a line feed.
#include <cstdint>
#include <filesystem>

namespace kavro::signin {

// The marker's value; 0 when the file is missing, unreadable or does not hold a number.
std::int64_t read_signed_out_at(const std::filesystem::path& dir);

}  // namespace kavro::signin
