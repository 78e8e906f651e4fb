/*
 * Checks both directions of the record format and its limits. Records are written by
 * shared_record_json and read back with read_record_text, while record_fields_valid,
 * new_shared_record and is_valid_record are held to the same verdict on each pair of fields. The
 * last tests measure texts in UTF-16 bytes against the size limit of a credential entry, which is
 * tighter than the field limits: a valid 4096-character token gives a text too long for it.
 */
#include "record/shared_record.hpp"

#include <gtest/gtest.h>

#include <string>

#include "record/now_ms.hpp"
#include "record/record_reader.hpp"
#include "record_test_values.hpp"
#include "store/credential_entry.hpp"

namespace kavro::signin {
namespace {

using test::kToken;
using test::kUserId;

// The stored entry is found by these two names, so changing either would put existing records out
// of reach.
TEST(CredentialIds, AreTheSharedNames) {
  CredentialIds ids = credential_ids();
  EXPECT_EQ(ids.service, "ir.kavro.desktop.signin");
  EXPECT_EQ(ids.service.size(), 23u);
  EXPECT_EQ(ids.user, "shared");
}

// Comparing the whole text fixes the member order, the absence of spaces and the fact that
// updated_at is written even when it is 0.
TEST(SharedRecordJson, IsTheExactCompactText) {
  SharedRecord record{1, "u-1_A", "abc/def+ghi=jkl~._-", -5};
  EXPECT_EQ(shared_record_json(record),
            "{\"v\":1,\"user_id\":\"u-1_A\",\"refresh_token\":\"abc/def+ghi=jkl~._-\","
            "\"updated_at\":-5}");
  record.updated_at = 1767052800123;
  EXPECT_EQ(shared_record_json(record),
            "{\"v\":1,\"user_id\":\"u-1_A\",\"refresh_token\":\"abc/def+ghi=jkl~._-\","
            "\"updated_at\":1767052800123}");
  record.updated_at = 0;
  EXPECT_EQ(shared_record_json(record),
            "{\"v\":1,\"user_id\":\"u-1_A\",\"refresh_token\":\"abc/def+ghi=jkl~._-\","
            "\"updated_at\":0}");
}

TEST(SharedRecordJson, ReadsBackToTheSameRecord) {
  for (SharedRecord record : {SharedRecord{1, kUserId, kToken, 0},
                              SharedRecord{1, test::user_id_of_length(64), test::token_of_length(4096),
                                           INT64_MIN},
                              SharedRecord{1, "a", test::token_of_length(16), INT64_MAX}}) {
    EXPECT_EQ(read_record_text(shared_record_json(record)), record);
  }
}

// Writing escapes but does not validate: the quote, backslash and line break come out as valid
// JSON, and it is the reader that applies the field rules and refuses them.
TEST(SharedRecordJson, StaysWellFormedForARecordBuiltByHand) {
  SharedRecord odd{1, "a\"b\\c", "tok\nen", 1};
  std::string text = shared_record_json(odd);
  EXPECT_EQ(text, "{\"v\":1,\"user_id\":\"a\\\"b\\\\c\",\"refresh_token\":\"tok\\nen\",\"updated_at\":1}");
  EXPECT_EQ(read_record_text(text), std::nullopt);
}

TEST(NewSharedRecord, StampsAValidRecordWithTheCurrentTime) {
  // Reading the clock on both sides gives a range, as the exact stamp cannot be known.
  std::int64_t before = now_ms();
  std::optional<SharedRecord> record = new_shared_record(kUserId, kToken);
  std::int64_t after = now_ms();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->v, 1);
  EXPECT_EQ(record->user_id, kUserId);
  EXPECT_EQ(record->refresh_token, kToken);
  EXPECT_GE(record->updated_at, before);
  EXPECT_LE(record->updated_at, after);
  EXPECT_TRUE(is_valid_record(*record));
}

struct FieldsCase {
  const char* name;
  std::string user_id;
  std::string token;
  bool valid;
};

class RecordFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(RecordFields, DecideBothBuildingAndChecking) {
  const FieldsCase& c = GetParam();
  EXPECT_EQ(record_fields_valid(c.user_id, c.token), c.valid);
  EXPECT_EQ(new_shared_record(c.user_id, c.token).has_value(), c.valid);
  // Version 1 and time 0 are both acceptable, so the two fields alone decide.
  EXPECT_EQ(is_valid_record(SharedRecord{1, c.user_id, c.token, 0}), c.valid);
}

// The explicit length 3 keeps the NUL in the id; without it the string would end at "ab" and be
// valid. The tokens with a bad character have at least 17 characters, so length does not explain
// their refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordFields,
    testing::Values(
        FieldsCase{"plain", kUserId, kToken, true},
        FieldsCase{"user_id_of_1", "Z", kToken, true},
        FieldsCase{"user_id_of_64", test::user_id_of_length(64), kToken, true},
        FieldsCase{"user_id_of_65", test::user_id_of_length(65), kToken, false},
        FieldsCase{"user_id_empty", "", kToken, false},
        FieldsCase{"user_id_full_stop", "a.b", kToken, false},
        FieldsCase{"user_id_space", "a b", kToken, false},
        FieldsCase{"user_id_non_ascii", "\xC3\xA9", kToken, false},
        FieldsCase{"user_id_nul", std::string("ab\0", 3), kToken, false},
        FieldsCase{"user_id_plus", "a+b", kToken, false},
        FieldsCase{"token_of_16", kUserId, test::token_of_length(16), true},
        FieldsCase{"token_of_4096", kUserId, test::token_of_length(4096), true},
        FieldsCase{"token_of_15", kUserId, test::token_of_length(15), false},
        FieldsCase{"token_of_4097", kUserId, test::token_of_length(4097), false},
        FieldsCase{"token_space", kUserId, "abcdefgh ijklmnop", false},
        FieldsCase{"token_percent", kUserId, "abcdefgh%2Fijklmnop", false},
        FieldsCase{"token_non_ascii", kUserId, "abcdefgh\xC3\xA9ijklmnop", false}),
    [](const testing::TestParamInfo<FieldsCase>& p) { return std::string(p.param.name); });

TEST(SharedRecordChecks, RefuseAnyVersionButOne) {
  for (int v : {0, 2, 255}) {
    EXPECT_FALSE(is_valid_record(SharedRecord{static_cast<std::uint8_t>(v), kUserId, kToken, 0}));
  }
}

TEST(IsTokenText, AcceptsExactlyTheTokenCharacters) {
  // Length is not judged here; the minimum of 16 belongs to the record checks.
  EXPECT_TRUE(is_token_text(""));
  EXPECT_TRUE(is_token_text(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-./=_~"));
  // Tries all 256 byte values after an accepted prefix, NUL and non-ASCII bytes included.
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   std::string_view("+-./=_~").find(c) != std::string_view::npos;
    EXPECT_EQ(is_token_text(std::string("ab") + c), allowed) << "byte " << byte;
  }
}

// A record text of exactly `length` characters.
std::string record_text_of_length(std::size_t length) {
  // Measures the text around an empty token, 75 characters here, and fills up the rest: for 1280
  // the token gets 1205. This works because token characters need no JSON escape. A length below
  // 75 would wrap round in the unsigned subtraction.
  std::string shell = shared_record_json(SharedRecord{1, kUserId, "", 1767052800123});
  return shared_record_json(
      SharedRecord{1, kUserId, test::token_of_length(length - shell.size()), 1767052800123});
}

// Characters up to U+FFFF take 2 bytes and those above take 4; malformed UTF-8 gives no count at
// all.
TEST(CredentialBlob, CountsUtf16Bytes) {
  EXPECT_EQ(utf16_blob_bytes(""), 0u);
  EXPECT_EQ(utf16_blob_bytes("abc"), 6u);
  EXPECT_EQ(utf16_blob_bytes("\xC3\xA9"), 2u);          // U+00E9
  EXPECT_EQ(utf16_blob_bytes("\xE2\x82\xAC"), 2u);      // U+20AC
  EXPECT_EQ(utf16_blob_bytes("\xF0\x9F\x98\x80"), 4u);  // U+1F600, a surrogate pair
  EXPECT_EQ(utf16_blob_bytes("\xC3\x28"), std::nullopt);
  EXPECT_EQ(utf16_blob_bytes("\xED\xA0\x80"), std::nullopt);  // an encoded surrogate
}

TEST(CredentialBlob, HoldsRecordTextsOfUpTo1280Characters) {
  std::string longest = record_text_of_length(1280);
  ASSERT_EQ(longest.size(), 1280u);
  // 1280 ASCII characters at 2 bytes each make 2560 bytes, exactly the limit; 1281 make 2562.
  EXPECT_EQ(utf16_blob_bytes(longest), kMaxCredentialBlobBytes);
  std::string too_long = record_text_of_length(1281);
  ASSERT_EQ(too_long.size(), 1281u);
  // An empty optional compares less than any number, so a failed count could not pass here.
  EXPECT_GT(utf16_blob_bytes(too_long), kMaxCredentialBlobBytes);
}

}  // namespace
}  // namespace kavro::signin
