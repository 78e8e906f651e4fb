#include "installer_name.hpp"

#include <array>
#include <utility>

namespace kavro::shell {
namespace {

constexpr std::size_t kMaxNameLength = 128;

bool kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_lower(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  auto tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (ascii_lower(tail[i]) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<InstallerKind> installer_kind(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, InstallerKind>, 4> kKinds{{
      {".exe", InstallerKind::Exe},
      {".msi", InstallerKind::Msi},
      {".appimage", InstallerKind::AppImage},
      {".deb", InstallerKind::Deb},
  }};
  for (const auto& [ending, kind] : kKinds) {
    if (ends_with_lower(name, ending)) return kind;
  }
  return std::nullopt;
}

kavro::expected<std::string, std::string> installer_file_name(std::string_view filename) {
  if (auto slash = filename.find_last_of("/\\"); slash != std::string_view::npos) {
    filename.remove_prefix(slash + 1);
  }
  std::string name;
  for (char c : filename) {
    if (kept(c)) name += c;
  }
  const auto first = name.find_first_not_of('.');
  if (first == std::string::npos) return kavro::unexpected(std::string("bad installer name"));
  name = name.substr(first, name.find_last_not_of('.') - first + 1);
  if (name.size() > kMaxNameLength) return kavro::unexpected(std::string("bad installer name"));
  if (!installer_kind(name)) return kavro::unexpected(std::string("unsupported installer kind"));
  return name;
}

}  // namespace kavro::shell
