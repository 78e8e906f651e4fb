#include "label_pattern.hpp"

namespace kavro::fw::detail {

kavro::expected<LabelPattern, std::string> LabelPattern::compile(std::string_view pattern) {
  // Other wildcard characters would silently be taken literally, so they are refused.
  if (pattern.find_first_of("?[]\\") != std::string_view::npos) {
    return kavro::unexpected("unsupported wildcard in label pattern \"" + std::string(pattern) + "\"");
  }
  LabelPattern compiled;
  std::size_t start = 0;
  while (true) {
    const std::size_t star = pattern.find('*', start);
    compiled.runs_.emplace_back(pattern.substr(start, star - start));
    if (star == std::string_view::npos) break;
    compiled.has_star_ = true;
    start = star + 1;
  }
  return compiled;
}

bool LabelPattern::matches(std::string_view label) const {
  if (!has_star_) return label == runs_.front();
  const std::string& first = runs_.front();
  const std::string& last = runs_.back();
  if (label.size() < first.size() + last.size()) return false;
  if (!label.starts_with(first) || !label.ends_with(last)) return false;
  // Between the fixed ends, the leftmost placement of each middle run leaves the most room
  // for the rest, so a greedy scan decides the match.
  std::size_t pos = first.size();
  const std::size_t end = label.size() - last.size();
  for (std::size_t i = 1; i + 1 < runs_.size(); ++i) {
    const std::string_view window = label.substr(pos, end - pos);
    const std::size_t found = window.find(runs_[i]);
    if (found == std::string_view::npos) return false;
    pos += found + runs_[i].size();
  }
  return true;
}

}  // namespace kavro::fw::detail
