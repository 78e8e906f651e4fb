/*
 * Checks the store returned by os_credential_store against the real Windows Credential Manager:
 * the stored form, the size limit and the kinds of error. The fixture gives each test its own
 * entry and deletes it before and after. Tests use the store on one side and raw credential calls
 * on the other, so the target name built in SetUp must match the one the store builds, or the two
 * would touch different entries.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <wincred.h>

#include <cstring>

#include "kavro/platform/credential_store.hpp"

namespace kavro::platform {
namespace {

constexpr const char* kUser = "shared";

// A service name of each test's own, so that tests running side by side never meet each
// other's entry or the maker's real one.
class CredentialManager : public ::testing::Test {
 protected:
  void SetUp() override {
    kService = std::string("ir.kavro.desktop.signin.test-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The target is the user, a dot and the service. Widening byte by byte is enough because
    // service and test names are plain ASCII.
    target_ = std::wstring(L"shared.") + std::wstring(kService.begin(), kService.end());
    // Points into target_, which must not change for the rest of the test.
    kTarget = target_.c_str();
    // Clears what an interrupted run may have left. The result is ignored, as there is usually
    // nothing to delete.
    CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0);
  }
  void TearDown() override { CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0); }

  // Writes a blob as another program might.
  void write_raw(const void* blob, DWORD size) {
    // The size is in bytes, and nothing is converted or checked, so blobs that are not text can be
    // planted.
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(kTarget);
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = size;
    credential.CredentialBlob = static_cast<LPBYTE>(const_cast<void*>(blob));
    ASSERT_TRUE(CredWriteW(&credential, 0));
  }

  std::string kService;
  std::wstring target_;
  const wchar_t* kTarget = nullptr;
  std::unique_ptr<CredentialStore> store_ = os_credential_store();
};

TEST_F(CredentialManager, AnAbsentEntryReadsAsNoneAndRemovesAsDone) {
  auto read = store_->read(kService, kUser);
  ASSERT_TRUE(read) << read.error().detail;
  EXPECT_EQ(*read, std::nullopt);
  EXPECT_TRUE(store_->remove(kService, kUser));
}

TEST_F(CredentialManager, TheEntryIsAGenericCredentialHoldingUtf16WithoutTerminator) {
  // The token ends in U+0641, two UTF-8 bytes but one UTF-16 unit, and U+1F600, four bytes but a
  // pair of units.
  const std::string text = "{\"v\":1,\"user_id\":\"u\",\"refresh_token\":\"\xd9\x81\xf0\x9f\x98\x80\"}";
  ASSERT_TRUE(store_->write(kService, kUser, text));
  CREDENTIALW* raw = nullptr;
  ASSERT_TRUE(CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &raw));
  const std::wstring expected =
      L"{\"v\":1,\"user_id\":\"u\",\"refresh_token\":\"\u0641\U0001F600\"}";
  EXPECT_EQ(raw->CredentialBlobSize, expected.size() * 2);
  EXPECT_EQ(std::memcmp(raw->CredentialBlob, expected.data(), expected.size() * 2), 0);
  EXPECT_EQ(std::wstring(raw->UserName), L"shared");
  EXPECT_EQ(raw->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(raw->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  CredFree(raw);
  EXPECT_EQ(store_->read(kService, kUser).value(), text);

  ASSERT_TRUE(store_->write(kService, kUser, "second"));
  EXPECT_EQ(store_->read(kService, kUser).value(), "second");
  ASSERT_TRUE(store_->remove(kService, kUser));
  EXPECT_EQ(store_->read(kService, kUser).value(), std::nullopt);
}

TEST_F(CredentialManager, AtMost2560BytesAndALongerTextLeavesTheEntryAsItWas) {
  ASSERT_TRUE(store_->write(kService, kUser, "previous"));
  // The limit counts stored bytes: 1,280 letters take 2,560 bytes as UTF-16, and one more makes
  // 2,562.
  const std::string longest(1280, 'a');
  ASSERT_TRUE(store_->write(kService, kUser, longest));
  EXPECT_EQ(store_->read(kService, kUser).value(), longest);
  auto too_long = store_->write(kService, kUser, std::string(1281, 'a'));
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().kind, StoreError::Kind::TooLarge);
  // 640 characters outside the basic plane take two code units each: 2,560 bytes.
  std::string astral;
  for (int i = 0; i < 640; ++i) astral += "\xf0\x9f\x98\x80";
  EXPECT_TRUE(store_->write(kService, kUser, astral));
  EXPECT_FALSE(store_->write(kService, kUser, astral + "a"));
  // The refused write must leave the earlier entry whole.
  EXPECT_EQ(store_->read(kService, kUser).value(), astral);
}

TEST_F(CredentialManager, SecretsThatAreNotUtf16TextAreFailuresNotAbsence) {
  // Three bytes cannot be divided into two-byte units.
  const char odd[] = {'{', 0, '}'};
  write_raw(odd, 3);
  auto read = store_->read(kService, kUser);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, StoreError::Kind::BadSecret);

  // The length is even here, so only the content is wrong: a low surrogate with no high one before
  // it.
  const wchar_t lone[] = {L'{', static_cast<wchar_t>(0xDC00), L'}'};
  write_raw(lone, sizeof lone);
  read = store_->read(kService, kUser);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, StoreError::Kind::BadSecret);
}

TEST_F(CredentialManager, ATerminatingZeroWrittenElsewhereIsKeptInTheText) {
  const wchar_t with_zero[] = L"{}";
  write_raw(with_zero, sizeof with_zero);
  // The array's six bytes include its terminator and read back as three characters. The explicit
  // length keeps the zero in the expected string.
  EXPECT_EQ(store_->read(kService, kUser).value(), std::string("{}\0", 3));
}

TEST_F(CredentialManager, RefusesNamesAndTextsItCannotStore) {
  EXPECT_EQ(store_->read("", kUser).error().kind, StoreError::Kind::BadInput);
  // The byte 0xFF never occurs in valid UTF-8.
  EXPECT_EQ(store_->write(kService, kUser, "\xff").error().kind, StoreError::Kind::BadInput);
  EXPECT_EQ(store_->remove(kService, "").error().kind, StoreError::Kind::BadInput);
}

}  // namespace
}  // namespace kavro::platform
