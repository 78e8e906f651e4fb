#include "window_args.hpp"

namespace kavro::shell {
namespace {

constexpr std::size_t kMaxLabelLength = 48;

bool label_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

double clamp_size(std::optional<double> value, SizeRule rule) {
  double size = value.value_or(rule.fallback);
  if (size < rule.min) size = rule.min;
  if (size > rule.max) size = rule.max;
  return size;
}

std::string window_label(const std::optional<std::string>& label) {
  std::string kept;
  if (label) {
    for (char c : *label) {
      if (kept.size() == kMaxLabelLength) break;
      if (label_char(c)) kept += c;
    }
  }
  return kept.empty() ? std::string(kDefaultWindowLabel) : kept;
}

}  // namespace kavro::shell
