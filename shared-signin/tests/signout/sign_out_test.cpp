// The shared sign-out against a real Secret Service and a real HTTPS panel stub.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "kavro/platform/credential_store.hpp"
#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/sign_out_shared.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "kavro/test_support/https_stub.hpp"
#include "lock/device_lock.hpp"
#include "marker/write_signed_out_at.hpp"
#include "record/now_ms.hpp"
#include "record/shared_record.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::signin {
namespace {

// Holds no character that JSON escapes, so the expected request body can be built by plain
// concatenation.
const std::string kToken = "rt-0123456789abcdef+/=_~.";

// The stored record lies in the credential store and not under dir_, so it is deleted separately
// from the folder, both before and after a test.
class SignOut : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kavro-signout-" + std::string(::testing::UnitTest::GetInstance()
                                                ->current_test_info()
                                                ->name()));
    std::filesystem::remove_all(dir_);
    ctx_ = new_signin_context(dir_ / "signin");
    ASSERT_TRUE(delete_shared_record(ctx_));
  }
  void TearDown() override {
    // Stopped while the handler's targets still exist: mutex_ and logouts_ are declared after
    // stub_ and are therefore destroyed before it.
    if (stub_) stub_->stop();
    (void)delete_shared_record(ctx_);
    std::filesystem::remove_all(dir_);
  }

  void serve_panel() {
    auto pki = test_support::sandbox_pki();
    ASSERT_TRUE(pki) << pki.error();
    stub_ = std::make_unique<test_support::HttpsStub>(*pki);
    stub_->server().Post("/api/auth/logout", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
      // Handlers run on the server's threads, hence the lock here and in logouts().
      std::lock_guard lock(mutex_);
      logouts_.push_back(req.body);
      res.status = 500;  // the reply is never examined
    });
    ASSERT_TRUE(stub_->start("127.0.0.1", 443));
  }
  void store_record() {
    auto record = new_shared_record("user_42-X", kToken);
    ASSERT_TRUE(record);
    ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(*record)));
  }
  std::vector<std::string> logouts() {
    std::lock_guard lock(mutex_);
    return logouts_;
  }
  // The outer result tells whether the store could be read, the inner optional whether it holds an
  // entry. A failed read is reported here, so it cannot pass for a removed record.
  std::optional<std::string> stored_text() {
    auto read = platform::os_credential_store()->read(ctx_.service, ctx_.user);
    EXPECT_TRUE(read);
    return read ? *read : std::nullopt;
  }

  std::filesystem::path dir_;
  SigninContext ctx_;
  std::unique_ptr<test_support::HttpsStub> stub_;
  std::mutex mutex_;
  std::vector<std::string> logouts_;
};

TEST_F(SignOut, EndsTheSessionRemovesTheRecordAndStampsTheMarker) {
  serve_panel();
  store_record();
  const auto before = now_ms();
  auto result = sign_out_shared(ctx_);
  ASSERT_TRUE(result);
  // True means a valid record was there to sign out; the tests without one expect false.
  EXPECT_TRUE(*result);
  // Comparing with a one-element list also proves that exactly one request arrived.
  EXPECT_EQ(logouts(),
            std::vector<std::string>{"{\"everywhere\":true,\"refreshToken\":\"" + kToken + "\"}"});
  EXPECT_EQ(stored_text(), std::nullopt);
  EXPECT_GE(read_signed_out_at(ctx_.dir), before);
  EXPECT_LE(read_signed_out_at(ctx_.dir), now_ms());
  EXPECT_FALSE(std::filesystem::exists(ctx_.dir / "device.lock"));
}

TEST_F(SignOut, AnUnreachableServerDoesNotKeepTheRecord) {
  store_record();  // nothing listens on the panel's port
  auto result = sign_out_shared(ctx_);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  EXPECT_EQ(stored_text(), std::nullopt);
  EXPECT_GT(read_signed_out_at(ctx_.dir), 0);
}

TEST_F(SignOut, WithoutARecordNothingIsSentButTheMarkerIsStamped) {
  serve_panel();
  auto result = sign_out_shared(ctx_);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_TRUE(logouts().empty());
  EXPECT_GT(read_signed_out_at(ctx_.dir), 0);
}

TEST_F(SignOut, AnEntryThatIsNoRecordIsRemovedWithoutARequest) {
  serve_panel();
  // Valid JSON but without a user_id or refresh_token, so there is no token to send. The entry
  // still goes, and the result is false as if none had existed.
  ASSERT_TRUE(store_shared_record(ctx_, "{\"v\":1}"));
  auto result = sign_out_shared(ctx_);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_TRUE(logouts().empty());
  EXPECT_EQ(stored_text(), std::nullopt);
}

TEST_F(SignOut, EachSignOutLeavesANewerMarker) {
  // create_directories returns false for a folder that already exists, so this also asserts a
  // fresh start.
  ASSERT_TRUE(std::filesystem::create_directories(ctx_.dir));
  // A marker one hour ahead of the clock. The current time would not be newer, so each sign-out
  // adds 1 to the previous value instead.
  const std::int64_t future = now_ms() + 3'600'000;
  ASSERT_TRUE(write_signed_out_at(ctx_.dir, future));
  ASSERT_TRUE(sign_out_shared(ctx_));
  EXPECT_EQ(read_signed_out_at(ctx_.dir), future + 1);
  ASSERT_TRUE(sign_out_shared(ctx_));
  EXPECT_EQ(read_signed_out_at(ctx_.dir), future + 2);

  // The maximum has no successor, so the sign-out falls back to the current time and the marker
  // goes down.
  ASSERT_TRUE(write_signed_out_at(ctx_.dir, std::numeric_limits<std::int64_t>::max()));
  const auto before = now_ms();
  ASSERT_TRUE(sign_out_shared(ctx_));
  EXPECT_GE(read_signed_out_at(ctx_.dir), before);
  EXPECT_LE(read_signed_out_at(ctx_.dir), now_ms());
}

TEST_F(SignOut, ALockHeldElsewhereGivesBusyAndChangesNothing) {
  serve_panel();
  store_record();
  // Nobody holds the lock yet, so a zero wait is enough.
  auto held = acquire_device_lock(ctx_.dir, std::chrono::milliseconds(0));
  ASSERT_TRUE(held);
  // Keeps the wait for the held lock short. Once it runs out, the call gives "busy" with server,
  // record and marker untouched.
  ctx_.lock_timeout = std::chrono::milliseconds(200);
  auto result = sign_out_shared(ctx_);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().word(), "busy");
  EXPECT_TRUE(logouts().empty());
  EXPECT_TRUE(stored_text().has_value());
  // 0 is what reading gives when no marker has been written.
  EXPECT_EQ(read_signed_out_at(ctx_.dir), 0);
  release_device_lock(*held);
}

// Run without any Secret Service: the store cannot be read.
TEST(SignOutWithoutStore, GivesNoVaultAndLeavesTheMarker) {
  const auto dir = std::filesystem::temp_directory_path() / "kavro-signout-novault";
  std::filesystem::remove_all(dir);
  auto ctx = new_signin_context(dir);
  auto result = sign_out_shared(ctx);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().word(), "no-vault");
  EXPECT_EQ(read_signed_out_at(dir), 0);
  // The failure path must not leave a lock file behind, or the next attempt could find the lock
  // taken.
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavro::signin
