#pragma once
// The application's identity and settings, read from the compiled-in configuration.
#include <optional>
#include <string>
#include <vector>

namespace kavro::shell {

struct PackageDescription {
  std::string authors;
  std::string description;
  std::string internal_name;
};

struct AppSettings {
  std::vector<std::string> windows;  // windows the configuration declares (none)
  std::optional<std::string> content_security_policy;
  bool global_page_object = true;
  bool freeze_prototype = false;
};

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::optional<std::string> publisher;
  std::string title;          // the English window title
  std::string title_persian;  // the window title for a Persian user interface
  PackageDescription package;
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  AppSettings settings;
};

// Parsed once; built-in data that does not parse is a defect of the build and stops
// the process.
const Identity& identity();

}  // namespace kavro::shell
