#pragma once
// The invocation keys of one web view's top-level documents.
//
// The page object is a user script, so its key is fixed when the script is installed, and
// the script that a document gets is the one installed when the document was created. The
// key of the next document is therefore installed ahead of time: at each commit the
// pending key becomes the current one and a new pending key is installed. A message with
// the current key comes from the committed document; one with the pending key comes from
// a document whose commit the UI process has not seen yet; any other key is refused, so a
// replaced document never borrows its successor's rights.
#include <string>
#include <string_view>

namespace kavro::fw::detail {

class DocumentKeys {
 public:
  enum class Match { Current, Pending, None };

  explicit DocumentKeys(std::string first_key);

  Match match(std::string_view key) const;
  // The key of the script to install now (for the next document).
  const std::string& pending() const { return pending_; }
  const std::string& current() const { return current_; }
  // A top-level document committed: it holds the pending key, and `next_key` is the key
  // to install for the document after it.
  void commit(std::string next_key);

 private:
  std::string current_;  // empty until the first commit
  std::string pending_;
};

}  // namespace kavro::fw::detail
