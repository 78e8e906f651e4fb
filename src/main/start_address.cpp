#include "start_address.hpp"

#include "kavro/base/unicode.hpp"
#include "kavro/url/url.hpp"
#include "own_page.hpp"
#include "panel_address.hpp"

namespace kavro::shell {

bool is_panel_host_https(std::string_view address) {
  auto candidate = url::parse(address);
  return candidate && is_panel_host_https_url(*candidate);
}

std::string choose_start_address(std::span<const std::string> args) {
  // Arguments that are not UTF-8 text are no addresses.
  if (args.size() >= 2 && is_valid_utf8(args[1]) && is_panel_host_https(args[1])) return args[1];
  return panel_address();
}

}  // namespace kavro::shell
