#include "own_page.hpp"

#include "panel_address.hpp"

namespace kavro::shell {

bool is_panel_host_https_url(const url::Url& address) {
  // The panel address is a constant, so one parse serves every check.
  static const auto panel = url::parse(panel_address());
  if (!panel) return false;
  return address.scheme() == "https" && address.host().has_value() &&
         address.host() == panel->host();
}

bool is_own_page_at(std::string_view window_label, const std::optional<url::Url>& committed) {
  return committed && is_panel_host_https_url(*committed) && window_label == "main";
}

}  // namespace kavro::shell
