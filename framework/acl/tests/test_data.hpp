#pragma once
// The built-in permission data and the facts about it that the tests hold it to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/fw/acl.hpp"

namespace kavro::fw::test {

std::string_view builtin_capability();
std::string_view own_manifest();
// The own manifest followed by the framework's manifests.
std::vector<std::string_view> all_manifests();

// The built-in capability without its address patterns, so that it resolves even where
// address patterns cannot be compiled yet.
std::string local_only_capability();

// The 20 own commands in the order of the own manifest.
const std::vector<std::string>& own_commands();
// Every command that the built-in capability grants: the own ones and the framework's
// default page operations, taken from the manifests' default sets.
std::vector<std::string> granted_commands();

Caller local_caller(std::string window_label);
// A remote caller whose address is parsed by the real URL parser; nullopt when it cannot.
std::optional<Caller> remote_caller(std::string_view address, std::string window_label = "main");
// The panel's own address, as the panel's pages have it.
std::string panel_address();

}  // namespace kavro::fw::test
