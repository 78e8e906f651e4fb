#pragma once
// The default window icon. GTK 4 sets window icons by name only, so the 16 x 16 pixels are
// written as a PNG into a private folder of the runtime directory that is added to the
// icon theme's search path, and its name becomes the default icon name. The folder is
// removed again when the application ends.
#include <cstdint>
#include <span>
#include <string>

namespace kavro::fw::detail {

class DefaultWindowIcon {
 public:
  // Needs an initialised display; an empty or ill-sized picture installs nothing.
  DefaultWindowIcon(std::span<const std::uint8_t> rgba16, const std::string& name);
  DefaultWindowIcon(const DefaultWindowIcon&) = delete;
  DefaultWindowIcon& operator=(const DefaultWindowIcon&) = delete;
  // Removes the folder again.
  ~DefaultWindowIcon();

 private:
  std::string folder_;
  std::string file_;
};

}  // namespace kavro::fw::detail
