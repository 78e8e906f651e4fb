#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <wincred.h>

#include "kavro/signin/new_signin_context.hpp"
#include "record/shared_record.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::signin {
namespace {

// The shared record in Credential Manager through the sign-in library, under a service
// name of each test's own: the maker's entry is never touched, and tests run side by side
// in one wine prefix do not share an entry.
class RecordInCredentialManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_.service = std::string("ir.kavro.desktop.signin.test-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    target_ = L"shared.";
    target_.append(ctx_.service.begin(), ctx_.service.end());
    ASSERT_TRUE(delete_shared_record(ctx_));
  }
  void TearDown() override { (void)delete_shared_record(ctx_); }

  SigninContext ctx_ = new_signin_context(".");
  std::wstring target_;
};

TEST_F(RecordInCredentialManager, RoundTripSizeLimitAndAbsentEntry) {
  EXPECT_EQ(load_shared_record(ctx_).value(), std::nullopt);

  auto record = new_shared_record("u-42", std::string(64, 'r'));
  ASSERT_TRUE(record);
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(*record)));
  EXPECT_EQ(load_shared_record(ctx_).value(), record);

  // The entry is the generic credential "<user>.<service>" with the user name "shared".
  CREDENTIALW* raw = nullptr;
  ASSERT_TRUE(CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &raw));
  EXPECT_EQ(std::wstring(raw->UserName), L"shared");
  EXPECT_EQ(raw->CredentialBlobSize, shared_record_json(*record).size() * 2);
  CredFree(raw);

  // A record text of 1,281 characters does not fit in 2,560 bytes: nothing is written.
  const std::string fixed = shared_record_json(*new_shared_record("u-42", std::string(16, 'r')));
  const std::size_t token_length = 16 + 1281 - fixed.size();
  auto too_long = new_shared_record("u-42", std::string(token_length, 'r'));
  ASSERT_TRUE(too_long);
  ASSERT_EQ(shared_record_json(*too_long).size(), 1281u);
  EXPECT_FALSE(store_shared_record(ctx_, shared_record_json(*too_long)));
  EXPECT_EQ(load_shared_record(ctx_).value(), record);
  auto longest = new_shared_record("u-42", std::string(token_length - 1, 'r'));
  EXPECT_TRUE(store_shared_record(ctx_, shared_record_json(*longest)));
  EXPECT_EQ(load_shared_record(ctx_).value(), longest);

  ASSERT_TRUE(delete_shared_record(ctx_));
  EXPECT_EQ(load_shared_record(ctx_).value(), std::nullopt);
  EXPECT_TRUE(delete_shared_record(ctx_));
}

TEST_F(RecordInCredentialManager, AnOddLengthSecretIsAStoreFailureNotAnAbsentRecord) {
  const char odd[] = {'{', 0, '}'};
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = target_.data();
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  credential.CredentialBlobSize = 3;
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(odd));
  ASSERT_TRUE(CredWriteW(&credential, 0));
  EXPECT_FALSE(load_shared_record(ctx_));
}

}  // namespace
}  // namespace kavro::signin
