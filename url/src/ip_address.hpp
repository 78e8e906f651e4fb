#pragma once
// IPv4 and IPv6 host parsing and serialisation of the URL Standard.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::url::detail {

// Whether a domain's last label is a number, which makes the host parser read it as IPv4.
bool ends_in_number(std::string_view domain);
kavro::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

using Ipv6Address = std::array<std::uint16_t, 8>;
kavro::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input);
// Lower-case hex pieces with the first longest run of two or more zero pieces compressed.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace kavro::url::detail
