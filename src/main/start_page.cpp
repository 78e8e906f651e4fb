#include "start_page.hpp"

#include "fatal.hpp"

namespace kavro::shell {

bool starts_with_http(std::string_view address) { return address.starts_with("http"); }

std::optional<url::Url> external_start_page(std::string_view opening_address) {
  if (!starts_with_http(opening_address)) return std::nullopt;
  auto parsed = url::parse(opening_address);
  if (!parsed) fatal_stop("invalid start address");
  return *parsed;
}

}  // namespace kavro::shell
