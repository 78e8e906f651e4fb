// Resolving a capability against the manifests: what it grants and what it refuses to build.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kavro/fw/acl.hpp"
#include "test_data.hpp"

namespace kavro::fw::test {
namespace {

// Each argument is JSON text pasted in unchanged, so a list must bring its own brackets and
// quotes. That also lets a case pass a value of the wrong type, such as a bare "main" for
// `windows`. The result has no address patterns and is open to local content.
std::string local_capability(const std::string& permissions, const std::string& windows = R"(["main"])",
                             const std::string& webviews = "[]") {
  return R"({"identifier": "t", "windows": )" + windows + R"(, "webviews": )" + webviews +
         R"(, "local": true, "remote": {"urls": []}, "permissions": )" + permissions + "}";
}

// The same command is both allowed and denied. "tts_stop" shows that the denial touches its own
// command and leaves the rest of the capability in force.
TEST(AclResolve, ADenialWinsOverAnAllowance) {
  const auto acl = Acl::resolve(local_capability(R"(["allow-tts-speak", "deny-tts-speak", "allow-tts-stop"])"),
                                all_manifests());
  ASSERT_TRUE(acl) << acl.error();
  EXPECT_EQ(acl->check("tts_speak", local_caller("main")), Verdict::NotAllowed);
  EXPECT_EQ(acl->check("tts_stop", local_caller("main")), Verdict::Allowed);
}

// A framework permission is named as group, colon, identifier; the command it grants uses a dot.
// The count is one command from "window:allow-set-size" plus the four operations of the event
// default set. "window.set_position" stays refused, so naming one permission doesn't open its
// group.
TEST(AclResolve, GrantsOneFrameworkPermissionByQualifiedIdentifier) {
  const auto acl = Acl::resolve(local_capability(R"(["window:allow-set-size", "event:default"])"), all_manifests());
  ASSERT_TRUE(acl) << acl.error();
  EXPECT_EQ(acl->granted_count(), 5u);
  EXPECT_EQ(acl->check("window.set_size", local_caller("main")), Verdict::Allowed);
  EXPECT_EQ(acl->check("event.emit_to", local_caller("main")), Verdict::Allowed);
  EXPECT_EQ(acl->check("window.set_position", local_caller("main")), Verdict::NotAllowed);
}

// The window list is empty here, so "kavro-game" can't be what admits the caller. Changing the
// web-view label from "side-1" to "main" flips the verdict, which shows that "side-*" decides.
TEST(AclResolve, AdmitsByWebViewLabelWhenTheCapabilityNamesWebViews) {
  const auto acl = Acl::resolve(local_capability(R"(["allow-tts-stop"])", "[]", R"(["side-*"])"), all_manifests());
  ASSERT_TRUE(acl) << acl.error();
  Caller caller = local_caller("kavro-game");
  caller.webview_label = "side-1";
  EXPECT_EQ(acl->check("tts_stop", caller), Verdict::Allowed);
  caller.webview_label = "main";
  EXPECT_EQ(acl->check("tts_stop", caller), Verdict::NotAllowed);
}

// "framework:default" brings in 92 operations, among them the eight of "path:default", and
// "allow-tts-stop" adds one although it is listed twice: 92 + 1 = 93. The entry count has to
// agree, because a repeated entry could hide behind a correct command count.
TEST(AclResolve, RepeatedGrantsCountOnce) {
  const auto acl = Acl::resolve(local_capability(R"(["allow-tts-stop", "allow-tts-stop", "path:default",
                                                   "framework:default"])"),
                                all_manifests());
  ASSERT_TRUE(acl) << acl.error();
  EXPECT_EQ(acl->granted_count(), 93u);
  EXPECT_EQ(acl->entry_count(), 93u);
}

// One input that must not resolve, with a fragment of the message that must name its fault.
struct BadInput {
  std::string name;
  std::string capability;
  // Added after the complete built-in manifests, so a case needs to spell out only the faulty one.
  std::vector<std::string> extra_manifests;
  std::string error;
};

// Prints the case name alone, since the JSON would swamp the output.
void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }

// Needs no shared ACL: each case resolves its own input and expects to get none.
class AclResolveError : public testing::TestWithParam<BadInput> {};

TEST_P(AclResolveError, NamesTheFault) {
  std::vector<std::string_view> manifests = all_manifests();
  // Taken by reference because the vector holds views. A loop copy would be destroyed at the end
  // of each pass and leave its view dangling, whereas the parameter's strings outlive the test.
  for (const std::string& extra : GetParam().extra_manifests) manifests.push_back(extra);
  const auto acl = Acl::resolve(GetParam().capability, manifests);
  ASSERT_FALSE(acl);
  // Looks for a fragment, so a message may carry extra context around it.
  EXPECT_NE(acl.error().find(GetParam().error), std::string::npos) << acl.error();
}

// Default sets "a" and "b" name each other. Each manifest is well formed by itself; the loop shows
// up when "a:default" is expanded, and it must end in an error, not in endless recursion.
const std::string kLoopA =
    R"({"name": "a", "default": {"identifier": "default", "description": "", "permissions": ["b:default"]},
        "permissions": []})";
const std::string kLoopB =
    R"({"name": "b", "default": {"identifier": "default", "description": "", "permissions": ["a:default"]},
        "permissions": []})";

// Cases run from the capability's own text and keys, through names that match no permission, to
// patterns and manifests. Port 99999 lies above 65535, the highest a port can be.
// ManifestGivenTwice repeats the built-in "window". Several manifest cases pass an empty
// permission list, which shows that manifests are checked even when the capability takes nothing
// from them. DefaultSetNamingAMissingPermission and DefaultSetsInALoop do ask for the faulty set.
// The name in each case doubles as the gtest name, so it must be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AclResolveError,
    testing::Values(
        BadInput{"MalformedCapability", "{", {}, "capability: malformed JSON"},
        BadInput{"DuplicateKey",
                 R"({"identifier": "t", "windows": [], "webviews": [], "local": true, "local": false,
                     "remote": {"urls": []}, "permissions": []})",
                 {},
                 "duplicate key \"local\""},
        BadInput{"MissingKey",
                 R"({"identifier": "t", "webviews": [], "local": true, "remote": {"urls": []}, "permissions": []})",
                 {},
                 "lacks \"windows\""},
        BadInput{"UnknownKey",
                 R"({"identifier": "t", "windows": [], "webviews": [], "local": true, "remote": {"urls": []},
                     "permissions": [], "scope": []})",
                 {},
                 "unknown key \"scope\""},
        BadInput{"WindowsNotAList", local_capability("[]", R"("main")"), {}, "\"windows\" is not a list of strings"},
        BadInput{"LocalNotABoolean",
                 R"({"identifier": "t", "windows": [], "webviews": [], "local": "yes", "remote": {"urls": []},
                     "permissions": []})",
                 {},
                 "\"local\" is not true or false"},
        BadInput{"MisspeltOwnPermission", local_capability(R"(["allow-kavro-app-redy"])"), {},
                 "unknown permission \"allow-kavro-app-redy\""},
        BadInput{"CommandNameInsteadOfPermission", local_capability(R"(["kavro_app_ready"])"), {},
                 "unknown permission \"kavro_app_ready\""},
        BadInput{"OwnManifestHasNoDefaultSet", local_capability(R"(["default"])"), {},
                 "unknown permission \"default\""},
        BadInput{"UnknownGroup", local_capability(R"(["clipboard:default"])"), {},
                 "unknown permission \"clipboard:default\""},
        BadInput{"UnknownGroupPermission", local_capability(R"(["window:allow-set-sise"])"), {},
                 "unknown permission \"window:allow-set-sise\""},
        BadInput{"UnsupportedLabelWildcard", local_capability("[]", R"(["private-?"])"), {},
                 "unsupported wildcard in label pattern \"private-?\""},
        BadInput{"AddressPatternThatDoesNotCompile",
                 R"({"identifier": "t", "windows": ["main"], "webviews": [], "local": true,
                     "remote": {"urls": ["https://panel.example:99999"]}, "permissions": []})",
                 {},
                 "address pattern \"https://panel.example:99999\" does not compile"},
        BadInput{"ManifestGivenTwice", local_capability("[]"), {R"({"name": "window", "permissions": []})"},
                 "permission manifest \"window\" is given twice"},
        BadInput{"RepeatedPermission", local_capability("[]"),
                 {R"({"name": "x", "permissions": [{"identifier": "allow-a", "allow": ["x.a"], "deny": []},
                                                   {"identifier": "allow-a", "allow": ["x.b"], "deny": []}]})"},
                 "manifest \"x\" repeats permission \"allow-a\""},
        BadInput{"PermissionWithScope", local_capability("[]"),
                 {R"({"name": "x", "permissions": [{"identifier": "allow-a", "allow": ["x.a"], "deny": [],
                                                    "scope": {}}]})"},
                 "unknown key \"scope\""},
        BadInput{"DefaultSetNamingAMissingPermission", local_capability(R"(["x:default"])"),
                 {R"({"name": "x", "default": {"identifier": "default", "description": "",
                                               "permissions": ["allow-b"]}, "permissions": []})"},
                 "unknown permission \"allow-b\""},
        BadInput{"DefaultSetsInALoop", local_capability(R"(["a:default"])"), {kLoopA, kLoopB},
                 "permission sets nest too deeply"},
        BadInput{"MalformedManifest", local_capability("[]"), {"[1, 2"}, "permission manifest: malformed JSON"}),
    [](const auto& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace kavro::fw::test
