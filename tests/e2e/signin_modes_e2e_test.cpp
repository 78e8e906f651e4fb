// The two command-line sign-in modes of the real program, without any display: their
// line, stream and exit code, and what they do to the record, the marker and the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "kavro/test_support/https_stub.hpp"
#include "kavro/test_support/test_pki.hpp"
#include "lock/device_lock.hpp"
#include "marker/write_signed_out_at.hpp"
#include "record/now_ms.hpp"
#include "record/shared_record.hpp"
#include "program_run.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::e2e {
namespace {

using namespace std::chrono_literals;

using Outcome = ProgramOutcome;

// The tests drive a separate process and look at what it leaves behind: the record through ctx_,
// the marker and lock file under dir_, and the logout bodies the stub collects. Each test has its
// own temporary root, so a marker or lock of one cannot reach the next.
class SigninModes : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kavro-e2e-modes-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    dir_ = root_ / "signin";
    ctx_ = signin::new_signin_context(dir_);
    if (std::getenv("KAVRO_TEST_SECRET_SERVICE") == std::string("keyring")) {
      ASSERT_TRUE(signin::delete_shared_record(ctx_));
    }
  }
  void TearDown() override {
    // Stop the server before the members go: logouts_ and mutex_ are declared after stub_, so they
    // are destroyed first, while its handler still refers to both through this.
    if (stub_) stub_->stop();
    (void)signin::delete_shared_record(ctx_);
    std::filesystem::remove_all(root_);
  }

  ProgramOutcome run(const std::vector<std::string>& args,
                     std::map<std::string, std::string> extra = {}) {
    // emplace leaves an existing key alone, so a KAVRO_SIGNIN_DIR passed by a test would win over
    // the fixture's.
    extra.emplace("KAVRO_SIGNIN_DIR", dir_.string());
    return run_program(args, extra, root_);
  }

  void serve_panel() {
    auto pki = test_support::sandbox_pki();
    ASSERT_TRUE(pki) << pki.error();
    stub_ = std::make_unique<test_support::HttpsStub>(*pki);
    // The handler runs on a server thread while the test may read the list, hence the lock here
    // and the copy returned by logouts().
    stub_->server().Post("/api/auth/logout", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
      std::lock_guard lock(mutex_);
      logouts_.push_back(req.body);
      res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(stub_->start("127.0.0.1", 443));
  }
  std::vector<std::string> logouts() {
    std::lock_guard lock(mutex_);
    return logouts_;
  }

  void store_record() {
    auto record = signin::new_shared_record("user-1", "refresh-token-0001");
    ASSERT_TRUE(record);
    ASSERT_TRUE(signin::store_shared_record(ctx_, signin::shared_record_json(*record)));
  }
  // A failed load and an empty store both give false, so false alone does not prove that the store
  // could be read.
  bool record_stored() {
    auto loaded = signin::load_shared_record(ctx_);
    return loaded && loaded->has_value();
  }

  std::filesystem::path root_;
  std::filesystem::path dir_;
  signin::SigninContext ctx_;
  std::unique_ptr<test_support::HttpsStub> stub_;
  std::mutex mutex_;
  std::vector<std::string> logouts_;
};

const Outcome kSignedIn{0, "shared sign-in: signed in\n", ""};
const Outcome kSignedOut{0, "shared sign-in: signed out\n", ""};
const Outcome kRemoved{0, "shared sign-in: signed out (record removed)\n", ""};
const Outcome kNoRecord{0, "shared sign-in: signed out (no record)\n", ""};

void expect_outcome(const Outcome& seen, const Outcome& expected) {
  EXPECT_EQ(seen.code, expected.code);
  EXPECT_EQ(seen.out, expected.out);
  EXPECT_EQ(seen.err, expected.err);
}

TEST_F(SigninModes, StateReadsTheRecordAndChangesNothing) {
  expect_outcome(run({"--kavro-signin-state"}), kSignedOut);
  // Valid JSON, but without a refresh token: a record has to be complete to count as signed in,
  // not just present.
  ASSERT_TRUE(signin::store_shared_record(ctx_, "{\"v\":1,\"user_id\":\"u\"}"));
  expect_outcome(run({"--kavro-signin-state"}), kSignedOut);
  store_record();
  // Either order of the flags, the switch off, an address before them: the state only.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--kavro-signin-state"},
           {"--kavro-signout", "--kavro-signin-state"},
           {"--kavro-signin-state", "--kavro-signout"},
           {"https://panel.kavro.ir/app/tamsel", "--kavro-signin-state"}}) {
    expect_outcome(run(args, {{"KAVRO_SHARED_SIGNIN", "0"}}), kSignedIn);
  }
  // Had the sign-out flag won in either order, the record would be gone by now. The missing
  // directory shows that neither a lock file nor a marker was left in it.
  EXPECT_TRUE(record_stored());
  EXPECT_FALSE(std::filesystem::exists(dir_));
}

TEST_F(SigninModes, SignOutEndsTheSessionRemovesTheRecordAndRaisesTheMarker) {
  serve_panel();
  store_record();
  const auto before = signin::now_ms();
  expect_outcome(run({"https://panel.kavro.ir/x", "--kavro-signout"},
                     {{"KAVRO_SHARED_SIGNIN", "0"}}),
                 kRemoved);
  EXPECT_EQ(logouts(), std::vector<std::string>{
                           R"({"everywhere":true,"refreshToken":"refresh-token-0001"})"});
  EXPECT_FALSE(record_stored());
  const auto first = signin::read_signed_out_at(dir_);
  EXPECT_GE(first, before);

  expect_outcome(run({"--kavro-signout"}), kNoRecord);
  // Without a record there is no token to send, so the count stays at one, yet the marker still
  // moves up.
  EXPECT_EQ(logouts().size(), 1u);
  EXPECT_GT(signin::read_signed_out_at(dir_), first);

  // A marker from the future is passed by one.
  const std::int64_t future = signin::now_ms() + 10'000'000;
  // The clock is now about 10,000 seconds behind the marker, so writing the plain time would lower
  // it. The sign-out has to end above the old value: future becomes future + 1.
  ASSERT_TRUE(signin::write_signed_out_at(dir_, future));
  expect_outcome(run({"--kavro-signout"}), kNoRecord);
  EXPECT_EQ(signin::read_signed_out_at(dir_), future + 1);
}

TEST_F(SigninModes, SignOutWithoutAReachableServerStillRemovesTheRecord) {
  store_record();
  // serve_panel() was not called, so the logout request finds no stub. The line and exit code are
  // the same as with one: the failed request is not reported.
  expect_outcome(run({"--kavro-signout"}), kRemoved);
  EXPECT_FALSE(record_stored());
}

TEST_F(SigninModes, SignOutIsBusyWhileAnotherProcessHoldsTheLock) {
  store_record();
  // A wait of 0ms takes the free lock at once; held keeps it until the test ends, across the whole
  // run below.
  auto held = signin::acquire_device_lock(dir_, 0ms);
  ASSERT_TRUE(held);
  const auto started = std::chrono::steady_clock::now();
  const Outcome seen = run({"--kavro-signout"});
  const auto took = std::chrono::steady_clock::now() - started;
  expect_outcome(seen, {2, "", "shared sign-in: sign-out failed (busy)\n"});
  // The lower bound shows that the program waits for the lock before it gives up; the upper one
  // leaves room for starting the process.
  EXPECT_GE(took, 3s);
  EXPECT_LT(took, 8s);
  EXPECT_TRUE(record_stored());
  EXPECT_EQ(signin::read_signed_out_at(dir_), 0);
}

TEST_F(SigninModes, SignOutTakesOverALockLeftBehind) {
  store_record();
  std::filesystem::create_directories(dir_);
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  const auto lock_file = dir_ / "device.lock";
  std::ofstream(lock_file) << "4321\n";
  // The temporary stream above is closed at the end of its statement, so no later write can reset
  // the time set here.
  std::filesystem::last_write_time(lock_file,
                                   std::filesystem::file_time_type::clock::now() - 30s);
  // Not "busy": the abandoned file was taken over, and removed again at the release.
  expect_outcome(run({"--kavro-signout"}), kRemoved);
  EXPECT_FALSE(std::filesystem::exists(lock_file));
}

// Without any Secret Service: the state reads as signed out, the sign-out fails.
TEST_F(SigninModes, WithoutASecretServiceTheStateIsSignedOutAndTheSignOutFails) {
  expect_outcome(run({"--kavro-signin-state"}), kSignedOut);
  expect_outcome(run({"--kavro-signout"}), {2, "", "shared sign-in: sign-out failed (no-vault)\n"});
  // As in the busy case, exit code 2 goes with an unwritten marker, which reads as 0: a failed
  // sign-out is not announced.
  EXPECT_EQ(signin::read_signed_out_at(dir_), 0);
}

}  // namespace
}  // namespace kavro::e2e
