// The check of the built-in capability, seen as a page sees it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kavro/config/hosts.hpp"
#include "kavro/fw/acl.hpp"
#include "test_data.hpp"

namespace kavro::fw::test {
namespace {

// Held as std::string so that the address table can join them to literals with +.
const std::string kPanelHost(kavro::config::kPanelHost);
const std::string kSecondHost(kavro::config::kSecondHost);
const std::string kMakerDomain(kavro::config::kMakerDomain);

// The built-in capability with its address patterns left out resolves with label patterns
// only, so the label and local-context rules are checked whatever state the address
// patterns are in.
class LocalOnlyAcl : public testing::Test {
 protected:
  // gtest runs this once per suite, and three suites build on this fixture: LocalOnlyAcl,
  // WindowLabel and UngrantedCommand. They use the same static pointer in turn, so the teardown of
  // one has to clear it before the setup of the next fills it again.
  static void SetUpTestSuite() {
    auto resolved = Acl::resolve(local_only_capability(), all_manifests());
    ASSERT_TRUE(resolved) << resolved.error();
    acl_ = new Acl(std::move(*resolved));
  }
  static void TearDownTestSuite() {
    delete acl_;
    acl_ = nullptr;
  }
  static const Acl& acl() { return *acl_; }

 private:
  // Static because gtest makes a new fixture object for each test, while resolving the capability
  // once per suite is enough.
  static inline Acl* acl_ = nullptr;
};

// 112 is the 92 operations in the framework default sets plus the 20 commands of the program's own
// manifest. With no address patterns there is a single context, local, so entries and commands are
// equal in number. Compare the 448 entries of BuiltinAcl.
TEST_F(LocalOnlyAcl, HasOneEntryPerGrantedCommand) {
  EXPECT_EQ(acl().granted_count(), 112u);
  EXPECT_EQ(acl().entry_count(), 112u);
}

TEST_F(LocalOnlyAcl, AllowsEveryGrantedCommandToTheMainWindowsOwnContent) {
  for (const std::string& command : granted_commands()) {
    EXPECT_EQ(acl().check(command, local_caller("main")), Verdict::Allowed) << command;
  }
}

// One window label and the verdict expected for it on all granted commands.
struct LabelCase {
  std::string label;
  Verdict verdict;
};

// gtest finds this overload by argument-dependent lookup and uses it to show the parameter in
// failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << '"' << c.label << (c.verdict == Verdict::Allowed ? "\" allowed" : "\" refused");
}

// Inherits the shared ACL from LocalOnlyAcl and adds the parameter through WithParamInterface,
// since TestWithParam would bring in a second testing::Test base.
class WindowLabel : public LocalOnlyAcl, public testing::WithParamInterface<LabelCase> {};

TEST_P(WindowLabel, DecidesEveryGrantedCommand) {
  for (const std::string& command : granted_commands()) {
    EXPECT_EQ(acl().check(command, local_caller(GetParam().label)), GetParam().verdict) << command;
  }
}

// The capability lists "main", "kavro-battle-*" and "private-*". A "*" may match nothing, so
// "kavro-battle-" is allowed, but "kavro-battle" lacks the final dash and is refused. Matching is
// case-sensitive ("Main") and covers the whole label, so extra text after "main" or before
// "private-" also refuses.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WindowLabel,
    testing::Values(LabelCase{"main", Verdict::Allowed}, LabelCase{"kavro-battle-", Verdict::Allowed},
                    LabelCase{"kavro-battle-42", Verdict::Allowed}, LabelCase{"kavro-battle-a-b", Verdict::Allowed},
                    LabelCase{"private-", Verdict::Allowed}, LabelCase{"private-7f3a", Verdict::Allowed},
                    LabelCase{"Main", Verdict::NotAllowed}, LabelCase{"MAIN", Verdict::NotAllowed},
                    LabelCase{"main2", Verdict::NotAllowed}, LabelCase{"xmain", Verdict::NotAllowed},
                    LabelCase{"kavro-game", Verdict::NotAllowed}, LabelCase{"kavro-battle", Verdict::NotAllowed},
                    LabelCase{"Kavro-battle-1", Verdict::NotAllowed}, LabelCase{"private", Verdict::NotAllowed},
                    LabelCase{"x-private-1", Verdict::NotAllowed}, LabelCase{"", Verdict::NotAllowed}),
    [](const auto& case_info) {
      // gtest accepts only letters, digits and underscores in a parameter name, and names must be
      // unique and not empty. "kavro-battle-42" becomes "kavro_battle_42" and the empty label
      // becomes "empty". Adding a label that differs from a listed one just by "_" in place of "-"
      // would make two names collide.
      std::string name;
      for (char c : case_info.param.label) name += (c == '-') ? '_' : c;
      return name.empty() ? std::string("empty") : name;
    });

// The built-in capability has an empty web-view list, so a web view called "main" gains nothing
// from its name while its window is unlisted. AdmitsByWebViewLabelWhenTheCapabilityNamesWebViews
// covers the opposite case.
TEST_F(LocalOnlyAcl, AWebViewLabelAloneAdmitsNothing) {
  Caller caller = local_caller("kavro-game");
  caller.webview_label = "main";
  EXPECT_EQ(acl().check("kavro_app_ready", caller), Verdict::NotAllowed);
  EXPECT_EQ(acl().check("event.listen", caller), Verdict::NotAllowed);
}

TEST_F(LocalOnlyAcl, RefusesACallerThatIsNeitherLocalNorRemote) {
  Caller caller = local_caller("main");
  // The window label still matches, so the refusal here comes from the missing context alone.
  caller.local = false;
  EXPECT_EQ(acl().check("kavro_app_ready", caller), Verdict::NotAllowed);
}

class UngrantedCommand : public LocalOnlyAcl, public testing::WithParamInterface<std::string> {};

// Uses the main window's local content, a caller that is allowed all granted commands, so the
// command name is the sole reason for a refusal.
TEST_P(UngrantedCommand, IsRefusedEvenToTheMainWindow) {
  EXPECT_EQ(acl().check(GetParam(), local_caller("main")), Verdict::NotAllowed);
}

// Near misses of granted names (a typo, other case, dashes, a trailing space, a permission
// identifier in place of a command) sit beside real operations outside the default sets, such as
// "window.set_size". "window:is_maximized" and "is_maximized" are wrong spellings of the granted
// "window.is_maximized". "channel.fetch2" shows that the exemption for channel fetch is an exact
// match and not a prefix. No name generator is given, so gtest numbers the cases; these strings
// would not be valid test names.
INSTANTIATE_TEST_SUITE_P(Names, UngrantedCommand,
                         testing::Values("kavro_app_redy", "KAVRO_APP_READY", "kavro-app-ready",
                                         "allow-kavro-app-ready", "kavro_app_ready ", "", "window.set_size",
                                         "window.set_position", "window.close", "window.create",
                                         "webview.navigate", "webview.create", "webview.set_zoom",
                                         "webview.clear_all_browsing_data", "app.show", "window:is_maximized",
                                         "is_maximized", "channel.fetch2"));

// The first caller has an unlisted window and no context set, which would refuse any granted
// command. Channel fetch passes all the same, so its verdict does not depend on who calls.
TEST_F(LocalOnlyAcl, NeverRefusesTheChannelFetchCommand) {
  Caller nobody;
  nobody.window_label = "kavro-game";
  EXPECT_EQ(acl().check(kChannelFetchCommand, nobody), Verdict::Allowed);
  EXPECT_EQ(acl().check("channel.fetch", local_caller("main")), Verdict::Allowed);
}

TEST_F(LocalOnlyAcl, RefusesEveryRemoteCaller) {
  const auto caller = remote_caller(panel_address());
  // A parse failure is reported separately, so that it can't be mistaken for a refusal by the ACL.
  ASSERT_TRUE(caller) << "the URL parser does not parse " << panel_address();
  EXPECT_EQ(acl().check("kavro_app_ready", *caller), Verdict::NotAllowed);
}

// The real built-in capability, address patterns included.
class BuiltinAcl : public testing::Test {
 protected:
  // Keeps the error text instead of asserting, so that SetUp can fail each test with the reason.
  // After this runs, exactly one of acl_ and error_ is set.
  static void SetUpTestSuite() {
    auto resolved = Acl::resolve(builtin_capability(), all_manifests());
    if (resolved) {
      acl_ = new Acl(std::move(*resolved));
    } else {
      error_ = new std::string(resolved.error());
    }
  }
  static void TearDownTestSuite() {
    // One of the two pointers is null here, and deleting null does nothing.
    delete acl_;
    delete error_;
    acl_ = nullptr;
    error_ = nullptr;
  }
  // Runs before each test body, and a fatal failure here keeps the body from running, so acl() is
  // not reached with a null pointer. The message is built only when the assertion fails, which is
  // the one case where error_ is set and may be dereferenced.
  void SetUp() override {
    // A fault in the built-in data or the parser fails every case here; nothing is skipped.
    ASSERT_NE(acl_, nullptr) << "the built-in capability does not resolve: " << *error_;
    ASSERT_TRUE(remote_caller(panel_address())) << "the URL parser does not parse the panel address";
  }
  static const Acl& acl() { return *acl_; }

 private:
  static inline Acl* acl_ = nullptr;
  static inline std::string* error_ = nullptr;
};

// Each command gets one entry for the local context and one for each of the three address
// patterns: 112 * 4 = 448.
TEST_F(BuiltinAcl, HasFourEntriesForEachOf112Commands) {
  EXPECT_EQ(acl().granted_count(), 112u);
  EXPECT_EQ(acl().entry_count(), 448u);
}

TEST_F(BuiltinAcl, AllowsEveryGrantedCommandToTheMainWindowOnThePanel) {
  const auto caller = remote_caller(panel_address());
  ASSERT_TRUE(caller);
  for (const std::string& command : granted_commands()) {
    EXPECT_EQ(acl().check(command, *caller), Verdict::Allowed) << command;
  }
}

// "window.set_size" exists in the window manifest but lies outside its default set, while
// "kavro_app_redy" is a misspelling. Both give the same verdict, so the caller can't tell the two
// apart from it.
TEST_F(BuiltinAcl, RefusesAFrameworkOperationOutsideTheDefaultSetOnThePanel) {
  const auto caller = remote_caller(panel_address());
  ASSERT_TRUE(caller);
  EXPECT_EQ(acl().check("window.set_size", *caller), Verdict::NotAllowed);
  EXPECT_EQ(acl().check("webview.navigate", *caller), Verdict::NotAllowed);
  EXPECT_EQ(acl().check("kavro_app_redy", *caller), Verdict::NotAllowed);
}

// Address patterns add remote callers without narrowing local ones; "private-1" is admitted
// through "private-*".
TEST_F(BuiltinAcl, StillAllowsLocalContent) {
  EXPECT_EQ(acl().check("kavro_window_ctl", local_caller("private-1")), Verdict::Allowed);
}

struct AddressCase {
  std::string address;
  Verdict verdict;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << c.address << (c.verdict == Verdict::Allowed ? " allowed" : " refused");
}

// Runs SetUp from BuiltinAcl before each address, so an unresolved capability fails each case with
// its error text.
class CallerAddress : public BuiltinAcl, public testing::WithParamInterface<AddressCase> {};

// The window stays the same for all addresses, so the verdict turns on the address alone.
TEST_P(CallerAddress, DecidesEveryGrantedCommand) {
  const auto caller = remote_caller(GetParam().address);
  ASSERT_TRUE(caller) << "the URL parser does not parse " << GetParam().address;
  for (const std::string& command : granted_commands()) {
    EXPECT_EQ(acl().check(command, *caller), GetParam().verdict) << GetParam().address << " " << command;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, CallerAddress,
    testing::Values(AddressCase{"https://" + kPanelHost + "/", Verdict::Allowed},
                    AddressCase{"https://" + kPanelHost + ":443/app/tamsel?x=1#y", Verdict::Allowed},
                    AddressCase{"https://" + kSecondHost + "/", Verdict::Allowed},
                    AddressCase{"https://a." + kMakerDomain + "/", Verdict::Allowed},
                    AddressCase{"https://deep.sub." + kMakerDomain + "/page", Verdict::Allowed},
                    AddressCase{"HTTPS://A." + kMakerDomain + "/", Verdict::Allowed},
                    AddressCase{"http://" + kPanelHost + "/", Verdict::NotAllowed},
                    AddressCase{"https://" + kPanelHost + ":8443/", Verdict::NotAllowed},
                    AddressCase{"https://" + kPanelHost + ":80/", Verdict::NotAllowed},
                    AddressCase{"wss://" + kPanelHost + "/", Verdict::NotAllowed},
                    AddressCase{"https://" + kMakerDomain + "/", Verdict::NotAllowed},
                    AddressCase{"https://evil" + kMakerDomain + "/", Verdict::NotAllowed},
                    AddressCase{"https://" + kPanelHost + ".evil.example/", Verdict::NotAllowed},
                    AddressCase{"https://" + kPanelHost + "./", Verdict::NotAllowed},
                    AddressCase{"https://127.0.0.1/", Verdict::NotAllowed}));

// Pairs an allowed address with an unlisted window: a caller must match on both.
TEST_F(BuiltinAcl, RefusesTheRightAddressInAnUnlistedWindow) {
  const auto caller = remote_caller(panel_address(), "kavro-game");
  ASSERT_TRUE(caller);
  EXPECT_EQ(acl().check("kavro_open_window", *caller), Verdict::NotAllowed);
  EXPECT_EQ(acl().check("event.listen", *caller), Verdict::NotAllowed);
}

// The texts are compared in full, so any change of wording fails here. An empty command leaves two
// spaces in a row, since the name is inserted as it is, without quotes or a placeholder.
TEST(RefusalText, NamesTheCommandExactlyAsSent) {
  EXPECT_EQ(not_allowed_text("kavro_app_redy"), "Command kavro_app_redy not allowed by ACL");
  EXPECT_EQ(not_allowed_text("window.set_size"), "Command window.set_size not allowed by ACL");
  EXPECT_EQ(not_found_text("vorn_private_window"), "Command vorn_private_window not found");
  EXPECT_EQ(plugin_not_found_text("tray"), "plugin tray not found");
  EXPECT_EQ(not_allowed_text(""), "Command  not allowed by ACL");
}

}  // namespace
}  // namespace kavro::fw::test
