/*
 * Decides whether a caller may run a command by looking it up in the resolved table, and words the
 * refusals. The channel fetch command passes before the table is read; after that a denial ends
 * the check, and a command without a matching grant is refused. The table is shared and const, so
 * copies of an Acl read the same grants.
 */
#include "kavro/fw/acl.hpp"

#include <algorithm>
#include <utility>

#include "permission_table.hpp"

namespace kavro::fw {
namespace detail {

bool GrantEntry::matches(const Caller& caller) const {
  const bool context_matches =
      remote ? (!caller.local && caller.remote && remote->matches(*caller.remote)) : caller.local;
  if (!context_matches) return false;
  const auto admits = [](const std::vector<LabelPattern>& patterns, const std::string& label) {
    // An empty pattern list admits no label, so an entry with neither windows nor web views
    // matches nobody.
    return std::any_of(patterns.begin(), patterns.end(),
                       [&label](const LabelPattern& pattern) { return pattern.matches(label); });
  };
  // One matching label is enough: a web view is admitted by its own label or by that of its
  // window.
  return admits(webviews, caller.webview_label) || admits(windows, caller.window_label);
}

}  // namespace detail

Acl::Acl(std::shared_ptr<const detail::PermissionTable> table) : table_(std::move(table)) {}

Verdict Acl::check(std::string_view command, const Caller& caller) const {
  if (command == kChannelFetchCommand) return Verdict::Allowed;
  // A denial covers its command whoever calls, so it wins over every grant.
  if (table_->denied.contains(command)) return Verdict::NotAllowed;
  const auto granted = table_->allowed.find(command);
  // A command that no granted permission names is refused, so a new command stays closed until a
  // permission allows it.
  if (granted == table_->allowed.end()) return Verdict::NotAllowed;
  const auto& entries = granted->second;
  const bool any = std::any_of(entries.begin(), entries.end(),
                               [&caller](const detail::GrantEntry& entry) { return entry.matches(caller); });
  return any ? Verdict::Allowed : Verdict::NotAllowed;
}

std::size_t Acl::granted_count() const { return table_->allowed.size(); }

std::size_t Acl::entry_count() const {
  std::size_t count = 0;
  for (const auto& [command, entries] : table_->allowed) count += entries.size();
  return count;
}

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_text(std::string_view command) { return "Command " + std::string(command) + " not found"; }

std::string plugin_not_found_text(std::string_view group) {
  return "plugin " + std::string(group) + " not found";
}

}  // namespace kavro::fw
