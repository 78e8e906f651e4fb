#pragma once
// The permission check that every page command passes: a capability resolved against the
// permission manifests into a read-only table of grants.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/url/url.hpp"

namespace kavro::fw {

// Who makes a call. A caller with `local` set is the application's own content and is never
// treated as remote; otherwise `remote` holds the calling document's address, and a caller
// with neither matches no execution context at all.
struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;
  std::optional<kavro::url::Url> remote;
};

enum class Verdict { Allowed, NotAllowed };

// The framework's internal command that hands a page the data of a streamed channel. It is
// always allowed, because a page can only fetch what a command it was allowed to call has
// already streamed to it.
inline constexpr std::string_view kChannelFetchCommand = "channel.fetch";

namespace detail {
struct PermissionTable;
}

// Built once by resolve() and read-only afterwards, so check() is safe from any thread.
class Acl {
 public:
  // `capability_json` names the windows, web views and execution contexts that it covers and
  // the permissions it grants: bare identifiers from the "__app-acl__" manifest,
  // "<manifest>:<identifier>" or "<manifest>:default" for the others. Fails on malformed
  // JSON, an unknown permission, or a label or address pattern that does not compile.
  static kavro::expected<Acl, std::string> resolve(std::string_view capability_json,
                                                   const std::vector<std::string_view>& manifest_jsons);

  // Denied commands are refused first; an allowed command passes when one of its entries
  // matches both the caller's execution context and one of its labels.
  Verdict check(std::string_view command, const Caller& caller) const;

  // The number of allowed commands and of their grant entries together.
  std::size_t granted_count() const;
  std::size_t entry_count() const;

 private:
  explicit Acl(std::shared_ptr<const detail::PermissionTable> table);

  std::shared_ptr<const detail::PermissionTable> table_;
};

// The texts that a refused call's promise rejects with.
std::string not_allowed_text(std::string_view command);
std::string not_found_text(std::string_view command);
std::string plugin_not_found_text(std::string_view group);

// The manifests of the framework's own page operations: one per group and the umbrella
// manifest "framework", whose default set is the default sets of all groups.
std::vector<std::string_view> framework_manifests();

}  // namespace kavro::fw
