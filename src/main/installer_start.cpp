#include "installer_start.hpp"

#include "installer_name.hpp"

namespace kavro::shell {

InstallerStart installer_start(const std::filesystem::path& path) {
  const std::string full = path.string();
  platform::ProcessOptions quiet{.no_console_window = false, .discard_output = true};
  switch (installer_kind(path.filename().string()).value_or(InstallerKind::Deb)) {
    case InstallerKind::Exe:
    case InstallerKind::Msi:
      // The empty argument is the title of `start`, so the path is what it opens.
      quiet.no_console_window = true;
      return {"cmd", {"/C", "start", "", full, "/S", "/UPDATE", "/R"}, quiet};
    case InstallerKind::AppImage:
      return {full, {}, quiet, true};
    case InstallerKind::Deb:
      break;
  }
  return {"xdg-open", {full}, quiet};
}

}  // namespace kavro::shell
