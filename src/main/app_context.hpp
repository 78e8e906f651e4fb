#pragma once
// The application context: everything the built-in configuration gives the framework.
#include <span>
#include <string>
#include <vector>

#include "identity.hpp"
#include "kavro/embedded.hpp"
#include "semver.hpp"

namespace kavro::shell {

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string internal_name;
};

struct AppContext {
  Identity identity;
  PackageInfo package;
  const std::vector<EmbeddedFile>* local_assets = nullptr;
  std::span<const unsigned char> default_window_icon;  // 16 x 16 RGBA
};

inline constexpr std::size_t kWindowIconSide = 16;

// Builds the context from the compiled-in data; a fault in that data stops the process.
AppContext app_context(const std::vector<EmbeddedFile>& local_assets);

}  // namespace kavro::shell
