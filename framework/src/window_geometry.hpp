#pragma once
// Logical sizes as the toolkit's whole pixels.

namespace kavro::fw::detail {

// Negative, zero and not-a-number sizes are 0; absurd ones are capped.
inline int to_pixels(double value) {
  if (!(value > 0)) return 0;
  if (value > 1e6) return 1000000;
  return static_cast<int>(value);
}

}  // namespace kavro::fw::detail
