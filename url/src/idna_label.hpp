#pragma once
// One label through the IDNA library of the build's platform: mapped, checked and turned
// into its ASCII form.
#include <string>
#include <string_view>

namespace kavro::url::detail {

enum class IdnaStatus {
  Ok,
  HyphenRule,  // refused only for a hyphen at either end or in the third and fourth place
  Invalid,
};

struct LibraryAnswer {
  IdnaStatus status = IdnaStatus::Invalid;
  std::string ascii;  // lower case; set when the status is Ok
};

// `label` is valid UTF-8. An "xn--" label is decoded and checked as well.
LibraryAnswer library_to_ascii(std::string_view label);

}  // namespace kavro::url::detail
