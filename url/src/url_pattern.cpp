#include "kavro/url/url_pattern.hpp"

#include "ascii.hpp"
#include "ip_address.hpp"

namespace kavro::url {
namespace {

kavro::unexpected<std::string> unsupported(std::string_view pattern) {
  return kavro::unexpected("unsupported URL pattern \"" + std::string(pattern) + "\"");
}

bool is_scheme(std::string_view s) {
  if (s.empty() || !detail::is_ascii_alpha(s[0])) return false;
  for (char c : s) {
    if (!detail::is_ascii_alphanumeric(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Characters that carry meaning in pattern syntax or end the host; none belongs in the subset.
bool is_outside_host_subset(char c) {
  static constexpr std::string_view special = "*:()[]{}?+\\/#@%";
  return special.find(c) != std::string_view::npos;
}

}  // namespace

kavro::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view constructor_string) {
  const std::size_t separator = constructor_string.find("://");
  if (separator == std::string_view::npos) return unsupported(constructor_string);
  const std::string_view scheme = constructor_string.substr(0, separator);
  std::string_view host = constructor_string.substr(separator + 3);
  if (!is_scheme(scheme)) return unsupported(constructor_string);

  UrlPattern pattern;
  pattern.scheme_ = detail::ascii_lowercase(scheme);
  if (host.starts_with("*.")) {
    pattern.subdomains_only_ = true;
    host.remove_prefix(2);
  }
  if (host.empty()) return unsupported(constructor_string);
  for (char c : host) {
    if (is_outside_host_subset(c)) return unsupported(constructor_string);
  }
  // The host is written the way the parser writes it, so that matching can compare texts.
  auto canonical = parse(pattern.scheme_ + "://" + std::string(host) + "/");
  if (!canonical || !canonical->host() || canonical->host()->empty() || canonical->port()) {
    return unsupported(constructor_string);
  }
  if (pattern.subdomains_only_ && detail::ends_in_number(*canonical->host())) {
    return unsupported(constructor_string);
  }
  pattern.host_ = *canonical->host();
  return pattern;
}

bool UrlPattern::matches(const Url& url) const {
  if (url.scheme() != scheme_ || url.port() || !url.host()) return false;
  const std::string& host = *url.host();
  if (!subdomains_only_) return host == host_;
  return host.size() > host_.size() && host.ends_with(host_) &&
         host[host.size() - host_.size() - 1] == '.';
}

}  // namespace kavro::url
