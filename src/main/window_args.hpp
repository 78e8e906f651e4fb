#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kavro::shell {

// A size argument's default and the range it is clamped to, in logical pixels.
struct SizeRule {
  double fallback, min, max;
};

inline constexpr SizeRule kCtlWidth{1280, 320, 7680};
inline constexpr SizeRule kCtlHeight{800, 240, 4320};
inline constexpr SizeRule kNewWindowWidth{1280, 480, 7680};
inline constexpr SizeRule kNewWindowHeight{800, 360, 4320};

// The default when absent, then raised to the minimum, then lowered to the maximum.
double clamp_size(std::optional<double> value, SizeRule rule);

inline constexpr char kDefaultWindowLabel[] = "kavro-game";
// The maker's name in Persian script.
inline constexpr char kDefaultWindowTitle[] = "\xda\xa9\xd8\xa7\xd9\x88\xd8\xb1\xd9\x88";

// The label of a new window: A-Z, a-z, 0-9, "_" and "-" of `label`, at most the first 48
// of them; the default label when nothing is left.
std::string window_label(const std::optional<std::string>& label);

}  // namespace kavro::shell
