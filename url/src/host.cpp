/*
 * Turns the host text of a URL into its serialised form, as an IPv6 address, an opaque host or a
 * domain. A domain is percent-decoded and made ASCII before the test for IPv4, so an address
 * written with escapes is still recognised.
 */
#include "host.hpp"

#include "domain_to_ascii.hpp"
#include "ip_address.hpp"
#include "percent_encode.hpp"
#include "kavro/base/unicode.hpp"

namespace kavro::url::detail {
namespace {

kavro::expected<std::string, std::string> parse_opaque_host(std::string_view input) {
  for (char c : input) {
    if (is_forbidden_host_code_point(c)) {
      return kavro::unexpected(std::string("forbidden code point in host"));
    }
  }
  return percent_encode(input, EncodeSet::c0_control);
}

}  // namespace

kavro::expected<std::string, std::string> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') {
      return kavro::unexpected(std::string("invalid IPv6 address"));
    }
    // The brackets come off for parsing and go back around the shortened text: "[0:0::1]" becomes
    // "[::1]".
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return kavro::unexpected(address.error());
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (is_opaque) return parse_opaque_host(input);
  if (input.empty()) return kavro::unexpected(std::string("empty host"));

  auto ascii_domain = domain_to_ascii(kavro::to_valid_utf8(percent_decode(input)));
  if (!ascii_domain) return ascii_domain;
  if (ends_in_number(*ascii_domain)) {
    auto address = parse_ipv4(*ascii_domain);
    if (!address) return kavro::unexpected(address.error());
    return serialize_ipv4(*address);
  }
  return ascii_domain;
}

}  // namespace kavro::url::detail
