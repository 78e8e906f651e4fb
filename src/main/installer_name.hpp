#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::shell {

enum class InstallerKind { Exe, Msi, AppImage, Deb };

// The installer's file name that the page's "filename" gives: its last path component,
// reduced to ASCII letters, digits, "-", "." and "_", without leading and trailing dots,
// keeping its letter case. Errors are the page's texts: "bad installer name",
// "unsupported installer kind".
kavro::expected<std::string, std::string> installer_file_name(std::string_view filename);

// The kind a file name ends with, compared in lower case; nullopt for none.
std::optional<InstallerKind> installer_kind(std::string_view name);

}  // namespace kavro::shell
