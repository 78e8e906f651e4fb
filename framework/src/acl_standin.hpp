#pragma once
// Stand-in permission table until the real one lands: everything is allowed to windows
// labelled "main", nothing to other windows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/url/url.hpp"

namespace kavro::fw {

struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;
  std::optional<kavro::url::Url> remote;
};

enum class Verdict { Allowed, NotAllowed };

class Acl {
 public:
  static kavro::expected<Acl, std::string> resolve(std::string_view,
                                                   const std::vector<std::string_view>&) {
    return Acl{};
  }
  Verdict check(std::string_view, const Caller& caller) const {
    return caller.window_label == "main" ? Verdict::Allowed : Verdict::NotAllowed;
  }
  std::size_t granted_count() const { return 0; }
  std::size_t entry_count() const { return 0; }
};

inline std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}
inline std::string not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}
inline std::string plugin_not_found_text(std::string_view group) {
  return "plugin " + std::string(group) + " not found";
}

}  // namespace kavro::fw
