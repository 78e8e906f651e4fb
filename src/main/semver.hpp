#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::shell {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the leading '-'
  std::string build;        // without the leading '+'
  bool operator==(const SemVer&) const = default;
};

// Parses a semantic version ("1.0.0", "2.1.3-rc.1+build.5") strictly.
kavro::expected<SemVer, std::string> parse_semver(std::string_view text);

}  // namespace kavro::shell
