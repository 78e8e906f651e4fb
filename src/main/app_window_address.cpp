#include "app_window_address.hpp"

#include "kavro/url/url.hpp"
#include "own_page.hpp"
#include "panel_address.hpp"

namespace kavro::shell {

kavro::expected<std::string, std::string> app_window_argument(std::string_view address) {
  if (!url::parse(panel_address())) {
    return kavro::unexpected(std::string("kavro_open_app_window: no panel address"));
  }
  auto parsed = url::parse(address);
  if (!parsed) return kavro::unexpected(std::string("bad address"));
  if (!is_panel_host_https_url(*parsed)) return kavro::unexpected(std::string("foreign host refused"));
  return parsed->href();
}

}  // namespace kavro::shell
