/*
 * Matches message keys against the current and pending document keys and rotates them at each
 * commit.
 */
#include "document_keys.hpp"

namespace kavro::fw::detail {

DocumentKeys::DocumentKeys(std::string first_key) : pending_(std::move(first_key)) {}

DocumentKeys::Match DocumentKeys::match(std::string_view key) const {
  if (key.empty()) return Match::None;
  if (!current_.empty() && key == current_) return Match::Current;
  if (key == pending_) return Match::Pending;
  return Match::None;
}

void DocumentKeys::commit(std::string next_key) {
  // The pending key must move to current_ before it is overwritten.
  current_ = std::move(pending_);
  pending_ = std::move(next_key);
}

}  // namespace kavro::fw::detail
