#pragma once
// The subset of URL Pattern constructor strings that the permission check uses:
// "<scheme>://<hostname-pattern>" with nothing behind the host.
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/url/url.hpp"

namespace kavro::url {

class UrlPattern {
 public:
  // The hostname pattern is a literal host or "*." followed by a literal domain. A pattern
  // without a port matches only the scheme's default port; every other component is "*".
  // Anything outside this subset is an error, never a silent mismatch.
  static kavro::expected<UrlPattern, std::string> compile(std::string_view constructor_string);
  bool matches(const Url& url) const;

 private:
  UrlPattern() = default;

  std::string scheme_;
  std::string host_;  // the literal host, or the domain behind "*."
  bool subdomains_only_ = false;
};

}  // namespace kavro::url
