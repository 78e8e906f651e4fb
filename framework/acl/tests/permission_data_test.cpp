// The built-in permission data, held to the identifier rule and the group sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "kavro/config/hosts.hpp"
#include "test_data.hpp"

namespace kavro::fw::test {
namespace {

// Gives the identifier form of a command name, so "tts_speak" becomes "tts-speak". The argument is
// taken by value because it is changed in place.
std::string dashed(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

// Indexes the framework manifests by their "name" field. emplace() keeps the first of two equal
// names, so a repeat makes the map smaller and trips the count of ten in FrameworkUmbrella.
std::map<std::string, nlohmann::json> framework_manifests_by_name() {
  std::map<std::string, nlohmann::json> manifests;
  for (std::string_view text : framework_manifests()) {
    nlohmann::json manifest = nlohmann::json::parse(text);
    // Copied out before the manifest is moved into the map.
    std::string name = manifest["name"].get<std::string>();
    manifests.emplace(std::move(name), std::move(manifest));
  }
  return manifests;
}

// The commands that a manifest's default set allows, through its member permissions.
std::vector<std::string> default_commands(const nlohmann::json& manifest) {
  // Members are looked up in this same manifest, so a reference to another group, such as
  // "app:default", would count as missing. The umbrella manifest is therefore not a fit input. The
  // manifest must hold "default", as operator[] on a const json doesn't create an absent key.
  std::vector<std::string> commands;
  for (const auto& member : manifest["default"]["permissions"]) {
    const auto& permissions = manifest["permissions"];
    const auto permission = std::find_if(permissions.begin(), permissions.end(),
                                         [&member](const auto& p) { return p["identifier"] == member; });
    if (permission == permissions.end()) {
      // Records the failure and carries on. An ASSERT macro can't be used here, because it returns
      // without a value and this function has to return a list.
      ADD_FAILURE() << "default set names the missing permission " << member;
      continue;
    }
    // A member that also denied something would make the collected list larger than what the set
    // grants.
    EXPECT_TRUE((*permission)["deny"].empty()) << member;
    for (const auto& command : (*permission)["allow"]) commands.push_back(command.get<std::string>());
  }
  return commands;
}

// Pins the layout as well as the content: the allowing permissions come first, the denying ones
// follow in the same command order. With 20 commands, permission 3 allows what permission 23
// denies.
TEST(OwnManifest, HoldsAnAllowingAndADenyingPermissionPerOwnCommand) {
  const nlohmann::json manifest = nlohmann::json::parse(own_manifest());
  EXPECT_EQ(manifest["name"], "__app-acl__");
  // This is why a plain "default" in a capability is an unknown permission, as
  // OwnManifestHasNoDefaultSet expects.
  EXPECT_FALSE(manifest.contains("default"));
  const auto& permissions = manifest["permissions"];
  const auto& commands = own_commands();
  // Must be fatal, since the loop indexes up to twice the number of commands.
  ASSERT_EQ(permissions.size(), 2 * commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto& allow = permissions[i];
    const auto& deny = permissions[commands.size() + i];
    // Compares whole objects, so an added or missing field fails too, not just a wrong value.
    EXPECT_EQ(allow, (nlohmann::json{{"identifier", "allow-" + dashed(commands[i])},
                                     {"allow", {commands[i]}},
                                     {"deny", nlohmann::json::array()}}));
    EXPECT_EQ(deny, (nlohmann::json{{"identifier", "deny-" + dashed(commands[i])},
                                    {"allow", nlohmann::json::array()},
                                    {"deny", {commands[i]}}}));
  }
}

// Guards against a rule that treats a name's last word specially: "kavro_signin_forget_here" must
// keep its "here". The set drops repeats, so 40 means 20 allowing and 20 denying identifiers, all
// different.
TEST(OwnManifest, IdentifierRuleAppliesToTheWholeName) {
  const nlohmann::json manifest = nlohmann::json::parse(own_manifest());
  std::set<std::string> ids;
  for (const auto& permission : manifest["permissions"]) ids.insert(permission["identifier"].get<std::string>());
  EXPECT_TRUE(ids.contains("allow-kavro-signin-forget-here"));
  EXPECT_TRUE(ids.contains("deny-kavro-signin-forget-here"));
  EXPECT_EQ(ids.size(), 40u);
}

// The number of operations in a group and how many of them its default set grants. The manifest
// holds two permissions per operation.
struct GroupSize {
  std::string group;
  std::size_t operations;
  std::size_t default_members;
};

void PrintTo(const GroupSize& g, std::ostream* os) { *os << g.group; }

class FrameworkGroup : public testing::TestWithParam<GroupSize> {};

// Walks the allowing and denying halves side by side, as in the own manifest, and takes the
// operation name from the allowed command. The other fields are then checked against that name.
TEST_P(FrameworkGroup, HasTheSizesAndTheIdentifierRule) {
  const GroupSize& expected = GetParam();
  const auto manifests = framework_manifests_by_name();
  ASSERT_TRUE(manifests.contains(expected.group));
  const nlohmann::json& manifest = manifests.at(expected.group);
  const auto& permissions = manifest["permissions"];
  ASSERT_EQ(permissions.size(), 2 * expected.operations);
  std::set<std::string> operations;
  for (std::size_t i = 0; i < expected.operations; ++i) {
    const auto& allow = permissions[i];
    const auto& deny = permissions[expected.operations + i];
    // Fatal because the next line reads the first element. The prefix check further down is fatal
    // for a like reason: the operation is cut out by the prefix length.
    ASSERT_EQ(allow["allow"].size(), 1u);
    const std::string command = allow["allow"][0].get<std::string>();
    const std::string prefix = expected.group + ".";
    ASSERT_TRUE(command.starts_with(prefix)) << command;
    const std::string operation = command.substr(prefix.size());
    // insert() reports false when an operation turns up twice. That would otherwise go unseen,
    // since the total could still be right.
    EXPECT_TRUE(operations.insert(operation).second) << operation;
    // With no dash in an operation name, replacing "_" by "-" can't give two operations the same
    // identifier.
    EXPECT_EQ(operation.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << operation;
    EXPECT_EQ(allow["identifier"], "allow-" + dashed(operation));
    EXPECT_TRUE(allow["deny"].empty());
    EXPECT_EQ(deny["identifier"], "deny-" + dashed(operation));
    EXPECT_EQ(deny["deny"], nlohmann::json::array({command}));
    EXPECT_TRUE(deny["allow"].empty());
  }
  const auto& set = manifest["default"];
  EXPECT_EQ(set["identifier"], "default");
  EXPECT_EQ(set["description"], "");
  EXPECT_EQ(set["permissions"].size(), expected.default_members);
  for (const std::string& command : default_commands(manifest)) {
    // Strips the group and its dot, so "window.list" is looked up as "list". A default set may
    // grant only operations of its own group.
    EXPECT_TRUE(operations.contains(command.substr(expected.group.size() + 1))) << command;
  }
}

// The operations add up to 163, which makes 326 permissions, and the default members add up to 92.
// PermissionData checks the same totals from the other side, so a change to a group's size has to
// be made in both places.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameworkGroup,
                         testing::Values(GroupSize{"app", 15, 8}, GroupSize{"event", 4, 4},
                                         GroupSize{"image", 5, 5}, GroupSize{"menu", 22, 22},
                                         GroupSize{"path", 8, 8}, GroupSize{"resources", 1, 1},
                                         GroupSize{"tray", 12, 12}, GroupSize{"webview", 18, 4},
                                         GroupSize{"window", 78, 28}),
                         [](const auto& case_info) { return case_info.param.group; });

// A group and the full command names that its default set must grant.
struct DefaultSet {
  std::string group;
  std::vector<std::string> commands;
};

void PrintTo(const DefaultSet& d, std::ostream* os) { *os << d.group; }

class FrameworkDefaultSet : public testing::TestWithParam<DefaultSet> {};

// Sorting makes the order irrelevant. Vectors are compared and not sets, so a command granted
// twice still fails.
TEST_P(FrameworkDefaultSet, GrantsExactlyTheNamedOperations) {
  const auto manifests = framework_manifests_by_name();
  ASSERT_TRUE(manifests.contains(GetParam().group));
  std::vector<std::string> actual = default_commands(manifests.at(GetParam().group));
  std::vector<std::string> expected = GetParam().commands;
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(actual, expected);
}

// Spells the names out by hand, so that swapping one operation for another is noticed even when
// the size stays the same. The image, menu and tray groups are left to the size table, where their
// default size equals their operation count.
INSTANTIATE_TEST_SUITE_P(
    Prose, FrameworkDefaultSet,
    testing::Values(
        DefaultSet{"app",
                   {"app.name", "app.version", "app.identifier", "app.bundle_type", "app.framework_version",
                    "app.supports_multiple_windows", "app.register_listener", "app.remove_listener"}},
        DefaultSet{"event", {"event.emit", "event.emit_to", "event.listen", "event.unlisten"}},
        DefaultSet{"path",
                   {"path.basename", "path.dirname", "path.extname", "path.is_absolute", "path.join",
                    "path.normalize", "path.resolve", "path.resolve_directory"}},
        DefaultSet{"resources", {"resources.close"}},
        DefaultSet{"webview", {"webview.list", "webview.position", "webview.size", "webview.toggle_devtools"}},
        DefaultSet{"window",
                   {"window.list",          "window.title",           "window.theme",
                    "window.inner_position", "window.outer_position", "window.inner_size",
                    "window.outer_size",    "window.scale_factor",    "window.current_monitor",
                    "window.primary_monitor", "window.available_monitors", "window.monitor_from_point",
                    "window.cursor_position", "window.activity_name", "window.scene_identifier",
                    "window.is_fullscreen", "window.is_minimized",    "window.is_maximized",
                    "window.is_focused",    "window.is_decorated",    "window.is_resizable",
                    "window.is_maximizable", "window.is_minimizable", "window.is_closable",
                    "window.is_visible",    "window.is_enabled",      "window.is_always_on_top",
                    "window.toggle_maximize"}}),
    [](const auto& case_info) { return case_info.param.group; });

// The umbrella has no permissions of its own and just points to the default sets of the groups.
// The array comparison depends on order. Nine groups and the umbrella make the ten manifests.
TEST(FrameworkUmbrella, IsTheNineDefaultSetsAndNothingElse) {
  const auto manifests = framework_manifests_by_name();
  ASSERT_TRUE(manifests.contains("framework"));
  const nlohmann::json& umbrella = manifests.at("framework");
  EXPECT_TRUE(umbrella["permissions"].empty());
  EXPECT_EQ(umbrella["default"]["permissions"],
            nlohmann::json::array({"app:default", "event:default", "image:default", "menu:default",
                                   "path:default", "resources:default", "tray:default", "webview:default",
                                   "window:default"}));
  EXPECT_EQ(manifests.size(), 10u);
}

// Eleven manifests are the ten of the framework and the program's own. The permissions are 326
// from the groups, 40 from the own manifest and none from the umbrella: 366. The granted commands
// are 92 default operations plus 20 own ones.
TEST(PermissionData, TotalsElevenManifestsWith366PermissionsAnd92DefaultOperations) {
  std::size_t permissions = 0;
  for (std::string_view text : all_manifests()) permissions += nlohmann::json::parse(text)["permissions"].size();
  EXPECT_EQ(all_manifests().size(), 11u);
  EXPECT_EQ(permissions, 366u);
  const auto granted = granted_commands();
  EXPECT_EQ(granted.size(), 112u);
  // Checks that the list has no repeats; the ACL tests compare its length with granted_count(),
  // which counts a command once.
  EXPECT_EQ(std::set<std::string>(granted.begin(), granted.end()).size(), 112u);
}

// Pins what the ACL tests take for granted: three window patterns, no web-view patterns, the local
// context and three address patterns. Arrays are compared in order, so moving an entry fails as
// well.
TEST(BuiltinCapability, CoversTheThreeWindowsTheLocalContextAndTheMakersHosts) {
  const nlohmann::json capability = nlohmann::json::parse(builtin_capability());
  EXPECT_EQ(capability["windows"], nlohmann::json::array({"main", "kavro-battle-*", "private-*"}));
  EXPECT_TRUE(capability["webviews"].empty());
  EXPECT_EQ(capability["local"], true);
  EXPECT_EQ(capability["remote"]["urls"],
            nlohmann::json::array({"https://" + std::string(kavro::config::kPanelHost),
                                   "https://" + std::string(kavro::config::kSecondHost),
                                   "https://*." + std::string(kavro::config::kMakerDomain)}));
  // The umbrella set comes first, followed by one allowing permission per own command in the order
  // of own_commands(). A new own command must therefore be added to the capability too, at the
  // matching place.
  nlohmann::json expected_permissions = nlohmann::json::array({"framework:default"});
  for (const std::string& command : own_commands()) expected_permissions.push_back("allow-" + dashed(command));
  EXPECT_EQ(capability["permissions"], expected_permissions);
}

}  // namespace
}  // namespace kavro::fw::test
