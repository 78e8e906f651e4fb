#pragma once
// The page script that both sides run: it makes the base64 text of one chunk before the
// clock starts, then sends 256 MiB of decoded bytes in pieces of that size, one call at a
// time, and hands back how long that took.
#include <string>

namespace kavro::bench {

inline constexpr double kTotalMiB = 256;

// Defines `measure(bytes)`. The page supplies begin(total), send(text) and finish(result).
std::string chunk_driver_script();

}  // namespace kavro::bench
