#pragma once
// The writing side of the sign-out marker; only the shared sign-out writes it.
#include <cstdint>
#include <filesystem>

namespace kavro::signin {

// Replaces the marker in one step, so that a reader never sees it half written. `dir`
// must exist. False when the marker could not be written; it is then unchanged.
bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t value);

}  // namespace kavro::signin
