#pragma once
// A window or web-view label pattern: "*" stands for any run of characters, the empty run
// included; everything else is compared case-sensitively, and the whole label must match.
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

class LabelPattern {
 public:
  static kavro::expected<LabelPattern, std::string> compile(std::string_view pattern);
  bool matches(std::string_view label) const;

 private:
  LabelPattern() = default;

  // The literal runs between the stars; a pattern without a star is one run.
  std::vector<std::string> runs_;
  bool has_star_ = false;
};

}  // namespace kavro::fw::detail
