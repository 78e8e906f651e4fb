#include "kavro/url/url_pattern.hpp"

namespace kavro::url {

kavro::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view) {
  return kavro::unexpected(std::string("unsupported URL pattern"));
}

bool UrlPattern::matches(const Url&) const { return false; }

}  // namespace kavro::url
