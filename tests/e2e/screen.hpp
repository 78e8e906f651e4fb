#pragma once
// The virtual display as a person sees it: screenshots and their colours, and clicks.
#include <optional>
#include <string>

namespace kavro::e2e {

struct ScreenColours {
  double share_of_background = 0;  // of all pixels, 0 to 1
  long button_pixels = 0;
  int button_x = 0;  // centre of the button's pixels
  int button_y = 0;
};

// Saves the screen to `png` and counts the pixels of the two given colours (0xRRGGBB).
std::optional<ScreenColours> screenshot(const std::string& png, unsigned background, unsigned button);

void click(int x, int y);

}  // namespace kavro::e2e
