/*
 * Runs the built program as a child process with its sign-in flags and checks its output, its exit
 * code and what it leaves behind. That state lives in two places: an entry in the Windows
 * credential store and a directory named to the child through KAVRO_SIGNIN_DIR. The fixture clears
 * both around each test, so a test first plants a record with store_secret, then calls run, then
 * looks at the entry and the marker file. The environment has to be set before run, because the
 * child inherits it at start.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <wincred.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "kavro/platform/env.hpp"
#include "kavro/platform/files.hpp"
#include "kavro/platform/process.hpp"
#include "lock/device_lock.hpp"

namespace kavro::shell {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The maker's real entry: these tests run in a wine prefix made for the test run.
constexpr const wchar_t* kTarget = L"shared.ir.kavro.desktop.signin";
constexpr const char* kToken = "rt-0123456789abcdef";
// A record that the program accepts as signed in. The sign-out test reuses its updated_at as the
// lower bound for the marker's time.
const std::string kRecord = std::string("{\"v\":1,\"user_id\":\"u-42\",\"refresh_token\":\"") + kToken +
                            "\",\"updated_at\":1767000000000}";

// Stores the text as UTF-16 units without a terminator, so "not json" becomes 16 bytes. A failed
// assertion here returns from this helper only; the calling test goes on.
void store_secret(const std::string& text) {
  std::wstring units(text.begin(), text.end());
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t*>(kTarget);
  credential.UserName = const_cast<wchar_t*>(L"shared");
  credential.Persist = CRED_PERSIST_ENTERPRISE;
  credential.CredentialBlobSize = static_cast<DWORD>(units.size() * 2);
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(units.data());
  ASSERT_TRUE(CredWriteW(&credential, 0));
}

// Tells only whether the entry can be read, not whether its content is valid. CredReadW allocates
// the credential, which must be released with CredFree.
bool entry_exists() {
  CREDENTIALW* raw = nullptr;
  if (!CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &raw)) return false;
  CredFree(raw);
  return true;
}

class SigninModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is ignored, since having no entry to delete is the normal case.
    CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0);
    dir_ = platform::temp_dir() / ("kavro-modes-" + std::string(::testing::UnitTest::GetInstance()
                                                                    ->current_test_info()
                                                                    ->name()));
    // The directory is removed and not made again, so the program starts without one.
    std::filesystem::remove_all(dir_);
    platform::env_set("KAVRO_SIGNIN_DIR", dir_.string());
  }
  void TearDown() override {
    CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0);
    // A null value deletes the variable, so that one test's setting does not reach the next test's
    // child.
    SetEnvironmentVariableW(L"KAVRO_SIGNIN_DIR", nullptr);
    SetEnvironmentVariableW(L"KAVRO_SHARED_SIGNIN", nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // If the program cannot be run, this records a failure and returns a default result, so that
  // callers need no check of their own.
  static platform::CapturedRun run(const std::vector<std::string>& args) {
    auto ran = platform::run_captured(KAVRO_PROGRAM_FILE, args);
    EXPECT_TRUE(ran) << (ran ? "" : ran.error());
    return ran ? *ran : platform::CapturedRun{};
  }

  std::filesystem::path dir_;
};

// Adds nothing to the fixture; the separate suite name lets a test filter select its test for a
// run with a different server.
class SigninModesWithoutServer : public SigninModes {};

TEST_F(SigninModes, StatePrintsWhetherAValidRecordIsStored) {
  struct Case {
    std::optional<std::string> secret;
    std::string line;
  };
  const Case cases[] = {
      {std::nullopt, "shared sign-in: signed out\n"},
      {kRecord, "shared sign-in: signed in\n"},
      {"not json", "shared sign-in: signed out\n"},
      {kRecord + std::string(1, '\0'), "shared sign-in: signed out\n"},  // a terminator
  };
  for (const auto& c : cases) {
    // Clears the previous case's entry, which the case without a secret depends on. The last
    // case's entry stays, and the check after the loop finds it although its record is invalid.
    CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0);
    if (c.secret) store_secret(*c.secret);
    const auto result = run({"--kavro-signin-state"});
    EXPECT_EQ(result.out, c.line);  // one line feed, no carriage return
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
  }
  // The state mode changes nothing.
  EXPECT_TRUE(entry_exists());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "signed-out-at"));
}

TEST_F(SigninModes, BothFlagsInEitherOrderRunTheStateModeOnly) {
  store_secret(kRecord);
  // The state mode wins in either order, even behind a URL argument. The entry surviving both runs
  // shows that no sign-out took place.
  for (const auto& args : {std::vector<std::string>{"--kavro-signout", "--kavro-signin-state"},
                           std::vector<std::string>{"https://panel.kavro.ir/x",
                                                    "--kavro-signin-state", "--kavro-signout"}}) {
    const auto result = run(args);
    EXPECT_EQ(result.out, "shared sign-in: signed in\n");
    EXPECT_EQ(result.exit_code, 0);
  }
  EXPECT_TRUE(entry_exists());
}

TEST_F(SigninModes, SignOutRemovesTheRecordTellsTheServerAndWritesTheMarker) {
  store_secret(kRecord);
  platform::env_set("KAVRO_SHARED_SIGNIN", "0");  // the modes run whatever the switch says
  // The stub's log may already hold earlier requests, so only the text added after this point is
  // searched for the logout call.
  const auto before = platform::read_file(KAVRO_STUB_LOG).value_or("");
  const auto result = run({"https://panel.kavro.ir/app", "--kavro-signout"});
  EXPECT_EQ(result.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(entry_exists());
  const auto marker = platform::read_file(dir_ / "signed-out-at");
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->ends_with("\n"));
  // The marker starts with a decimal number, which must be later than the record's updated_at.
  EXPECT_GT(std::stoll(*marker), 1767000000000);
  const auto log = platform::read_file(KAVRO_STUB_LOG).value_or("");
  EXPECT_NE(log.substr(before.size())
                .find(std::string("/api/auth/logout {\"everywhere\":true,\"refreshToken\":\"") +
                      kToken + "\"}"),
            std::string::npos)
      << log;

  // Signing out again is no error: the exit code stays 0 and only the text in brackets changes.
  const auto again = run({"--kavro-signout"});
  EXPECT_EQ(again.out, "shared sign-in: signed out (no record)\n");
  EXPECT_EQ(again.exit_code, 0);
}

TEST_F(SigninModes, SignOutWhileAnotherHoldsTheLockFailsBusyAfterThreeSeconds) {
  store_secret(kRecord);
  // This process keeps the lock until the test returns, so the child cannot get it however long it
  // waits.
  auto held = signin::acquire_device_lock(dir_, 0ms);
  ASSERT_TRUE(held);
  const auto started = Clock::now();
  const auto result = run({"--kavro-signout"});
  const auto waited = Clock::now() - started;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_EQ(result.exit_code, 2);
  // Only a lower bound is checked, because starting the child adds time of its own.
  EXPECT_GE(waited, 3s);
  EXPECT_TRUE(entry_exists());
}

// Run against a stand-in whose certificate nobody trusts, so the logout request fails.
TEST_F(SigninModesWithoutServer, SignOutStillRemovesTheRecordWhenTheLogoutFails) {
  store_secret(kRecord);
  const auto result = run({"--kavro-signout"});
  EXPECT_EQ(result.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(entry_exists());
  // The marker is written even though the server was never told, so the local sign-out does not
  // depend on the logout request.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "signed-out-at"));
}

TEST_F(SigninModes, WithoutAFlagTheProgramSaysItHasNoWindow) {
  // A URL alone selects neither mode, so the program goes on to its normal start, which fails in
  // this build.
  const auto result = run({"https://panel.kavro.ir/app"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "error while running kavro desktop shell: this build has no web view\n");
  EXPECT_NE(result.exit_code, 0);
}

}  // namespace
}  // namespace kavro::shell
