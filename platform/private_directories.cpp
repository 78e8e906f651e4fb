#include "private_directories.hpp"

#include "kavro/platform/files.hpp"

namespace kavro::platform {

kavro::expected<void, std::string> create_private_directories(const std::filesystem::path& dir) {
  if (dir.empty()) return {};
  auto made = detail::make_directories(dir);
  if (!made) return made;
  return detail::check_own_directory(dir);
}

}  // namespace kavro::platform
