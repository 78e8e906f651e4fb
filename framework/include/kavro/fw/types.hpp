#pragma once
// Value types shared by the framework's public interface.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "kavro/url/url.hpp"

namespace kavro::fw {

using Json = nlohmann::json;

// A page of the application's own assets, addressed by its path below the local origin.
struct LocalPage {
  std::string path;
};

using Address = std::variant<kavro::url::Url, LocalPage>;

// Logical pixels.
struct Size {
  double width = 0;
  double height = 0;
};

// Physical pixels from the screen's top left corner.
struct Position {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

struct WindowOptions {
  std::string label;
  Address address;
  std::string title;
  Size inner_size{800, 600};
  std::optional<Size> min_inner_size;
  bool maximized = false;
  bool fullscreen = false;
  bool decorations = true;
  bool focused = true;
  bool visible = true;
  bool center = false;
  bool drag_drop_handler = true;  // false: dropped items are left to the page
  std::string init_script;        // top-level documents only, at document start, every document
};

// The display text of a window or web-view failure.
struct WindowError {
  std::string text;
};

// One file of the local asset table. The bytes are not owned: they point into data that
// lives for the whole run (the compiled-in asset table).
struct EmbeddedAsset {
  std::string path;  // "/index.html"
  std::span<const std::uint8_t> bytes;
};

}  // namespace kavro::fw
