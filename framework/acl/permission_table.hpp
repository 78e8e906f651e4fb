#pragma once
// The resolved permission table: for every command, the grant entries that a call must
// match.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kavro/fw/acl.hpp"
#include "kavro/url/url_pattern.hpp"
#include "label_pattern.hpp"

namespace kavro::fw::detail {

struct GrantEntry {
  // No address pattern means the local context: the application's own content.
  std::optional<kavro::url::UrlPattern> remote;
  std::vector<LabelPattern> windows;
  std::vector<LabelPattern> webviews;

  bool matches(const Caller& caller) const;
};

using CommandGrants = std::map<std::string, std::vector<GrantEntry>, std::less<>>;

struct PermissionTable {
  CommandGrants allowed;
  CommandGrants denied;
};

}  // namespace kavro::fw::detail
