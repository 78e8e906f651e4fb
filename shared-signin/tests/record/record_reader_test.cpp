/*
 * Feeds record texts to read_record_text and expects either the exact SharedRecord or nothing.
 * Small builders put together a text with one part changed, so that a refused row fails for the
 * reason in its name. The accepted table fixes what the reader tolerates: any member order,
 * unknown members, white space, escapes, an array form and a missing updated_at. The refusal
 * tables cover the version, the overall shape, the updated_at number and the field contents.
 */
#include "record/record_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "record_test_values.hpp"

namespace kavro::signin {
namespace {

using test::kToken;
using test::kUpdatedAt;
using test::kUserId;

// Adds quotes but escapes nothing, so a caller can pass backslash escapes through to the reader.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The tail is raw text placed before the closing brace and brings its own leading comma. Passing
// one replaces the default, so updated_at disappears unless the caller writes it again.
std::string object_text(const std::string& id, const std::string& token,
                        const std::string& tail = ",\"updated_at\":1767052800123") {
  return "{\"v\":1,\"user_id\":" + quoted(id) + ",\"refresh_token\":" + quoted(token) + tail + "}";
}

// Depth 3 gives [[[]]]; depth 0 gives an empty string, which is no JSON value.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

const SharedRecord kRecord{1, kUserId, kToken, kUpdatedAt};

struct AcceptedCase {
  const char* name;
  std::string text;
  SharedRecord expected;
};

class RecordReaderAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(RecordReaderAccepts, GivesTheRecord) {
  std::optional<SharedRecord> record = read_record_text(GetParam().text);
  // An ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(record.has_value()) << GetParam().text;
  EXPECT_EQ(*record, GetParam().expected);
}

// Called with 0 for the rows that leave updated_at out, since the reader then fills in 0.
SharedRecord with_time(std::int64_t updated_at) {
  SharedRecord record = kRecord;
  record.updated_at = updated_at;
  return record;
}

SharedRecord with_fields(const std::string& id, const std::string& token) {
  return SharedRecord{1, id, token, kUpdatedAt};
}

// The array form is positional: v, user_id, refresh_token and an optional updated_at. Duplicate
// keys are accepted inside a skipped value, as the two k members show, but not at the top level.
// The largest and smallest rows sit on the int64 limits. In the nesting row the record's own
// braces count as one level, so kMaxRecordNesting - 1 arrays inside them reach the limit exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordReaderAccepts,
    testing::Values(
        AcceptedCase{"compact", object_text(kUserId, kToken), kRecord},
        AcceptedCase{"reordered",
                     "{\"updated_at\":1767052800123,\"refresh_token\":" + quoted(kToken) +
                         ",\"user_id\":" + quoted(kUserId) + ",\"v\":1}",
                     kRecord},
        AcceptedCase{"extra_members",
                     "{\"a\":null,\"v\":1,\"b\":[true,false,{\"c\":[1,-2.5e3,\"d\"]}],"
                     "\"user_id\":" + quoted(kUserId) + ",\"e\":{},\"refresh_token\":" +
                         quoted(kToken) + ",\"f\":\"\\u00e9\",\"updated_at\":1767052800123}",
                     kRecord},
        AcceptedCase{"duplicates_inside_a_skipped_value",
                     object_text(kUserId, kToken, ",\"x\":{\"k\":1,\"k\":2},\"updated_at\":1767052800123"),
                     kRecord},
        AcceptedCase{"white_space",
                     " \t\r\n{ \"v\" :\t1 ,\n\"user_id\"\r: " + quoted(kUserId) +
                         " , \"refresh_token\" : " + quoted(kToken) +
                         " , \"updated_at\" : 1767052800123 } \n\t\r ",
                     kRecord},
        AcceptedCase{"array_of_four",
                     "[1," + quoted(kUserId) + "," + quoted(kToken) + ",1767052800123]", kRecord},
        AcceptedCase{"array_of_three", " [ 1 , " + quoted(kUserId) + " , " + quoted(kToken) + " ] ",
                     with_time(0)},
        AcceptedCase{"updated_at_missing", object_text(kUserId, kToken, ""), with_time(0)},
        AcceptedCase{"updated_at_negative", object_text(kUserId, kToken, ",\"updated_at\":-5"),
                     with_time(-5)},
        AcceptedCase{"updated_at_largest",
                     object_text(kUserId, kToken, ",\"updated_at\":9223372036854775807"),
                     with_time(INT64_MAX)},
        AcceptedCase{"updated_at_smallest",
                     object_text(kUserId, kToken, ",\"updated_at\":-9223372036854775808"),
                     with_time(INT64_MIN)},
        AcceptedCase{"escapes_decoded",
                     "{\"\\u0076\":1,\"user_id\":\"user\\u005f42-X\",\"refresh_token\":"
                     "\"Ab0+-.\\/=_~tokenXYZ\",\"updated_at\":1767052800123}",
                     kRecord},
        AcceptedCase{"user_id_of_64", object_text(test::user_id_of_length(64), kToken),
                     with_fields(test::user_id_of_length(64), kToken)},
        AcceptedCase{"user_id_of_1", object_text("a", kToken), with_fields("a", kToken)},
        AcceptedCase{"token_of_16", object_text(kUserId, test::token_of_length(16)),
                     with_fields(kUserId, test::token_of_length(16))},
        AcceptedCase{"token_of_4096", object_text(kUserId, test::token_of_length(4096)),
                     with_fields(kUserId, test::token_of_length(4096))},
        AcceptedCase{"skipped_value_at_the_nesting_limit",
                     object_text(kUserId, kToken,
                                 ",\"deep\":" + nested_arrays(kMaxRecordNesting - 1) +
                                     ",\"updated_at\":1767052800123"),
                     kRecord}),
    [](const testing::TestParamInfo<AcceptedCase>& p) { return std::string(p.param.name); });

struct RefusedCase {
  const char* name;
  std::string text;
};

// Several tables share this fixture. Row names have to be unique within one table only, which is
// why "fraction" and "null" can occur under both Version and UpdatedAt.
class RecordReaderRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(RecordReaderRefuses, GivesNone) {
  // The text is printed on failure because an empty optional carries no reason.
  EXPECT_EQ(read_record_text(GetParam().text), std::nullopt) << GetParam().text;
}

// The value goes in as raw JSON. updated_at is left out, which the reader accepts, so with 1 here
// the text would be valid and a refusal is due to the value alone.
std::string with_v(const std::string& v) {
  return "{\"v\":" + v + ",\"user_id\":" + quoted(kUserId) + ",\"refresh_token\":" + quoted(kToken) +
         "}";
}

std::string with_updated_at(const std::string& value) {
  return object_text(kUserId, kToken, ",\"updated_at\":" + value);
}

const std::string kCompact = object_text(kUserId, kToken);

// The version must be written as the plain integer 1. The rows 1.0 and 1e0 equal 1 in value and
// are still refused, and 256 is the first number that no longer fits in a byte.
INSTANTIATE_TEST_SUITE_P(
    Version, RecordReaderRefuses,
    testing::Values(RefusedCase{"two", with_v("2")}, RefusedCase{"zero", with_v("0")},
                    RefusedCase{"fraction", with_v("1.0")}, RefusedCase{"exponent", with_v("1e0")},
                    RefusedCase{"over_a_byte", with_v("256")},
                    RefusedCase{"negative", with_v("-1")},
                    RefusedCase{"leading_zero", with_v("01")},
                    RefusedCase{"string", with_v("\"1\"")}, RefusedCase{"true", with_v("true")},
                    RefusedCase{"null", with_v("null")}, RefusedCase{"array", with_v("[1]")}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Shape, RecordReaderRefuses,
    testing::Values(
        RefusedCase{"empty", ""}, RefusedCase{"white_space_only", " \n"},
        RefusedCase{"top_level_string", quoted(kCompact)}, RefusedCase{"top_level_number", "1"},
        RefusedCase{"top_level_null", "null"},
        RefusedCase{"duplicate_v",
                    "{\"v\":1,\"v\":1,\"user_id\":" + quoted(kUserId) + ",\"refresh_token\":" +
                        quoted(kToken) + "}"},
        RefusedCase{"duplicate_user_id",
                    object_text(kUserId, kToken, ",\"user_id\":" + quoted(kUserId))},
        RefusedCase{"duplicate_updated_at",
                    object_text(kUserId, kToken, ",\"updated_at\":1,\"updated_at\":1")},
        RefusedCase{"duplicate_unknown_key", object_text(kUserId, kToken, ",\"x\":1,\"x\":1")},
        RefusedCase{"duplicate_through_an_escape",
                    object_text(kUserId, kToken, ",\"\\u0076\":1")},
        RefusedCase{"missing_user_id",
                    "{\"v\":1,\"refresh_token\":" + quoted(kToken) + ",\"updated_at\":1}"},
        RefusedCase{"missing_v",
                    "{\"user_id\":" + quoted(kUserId) + ",\"refresh_token\":" + quoted(kToken) + "}"},
        RefusedCase{"missing_refresh_token", "{\"v\":1,\"user_id\":" + quoted(kUserId) + "}"},
        RefusedCase{"text_after_the_object", kCompact + "x"},
        RefusedCase{"second_value", kCompact + kCompact},
        RefusedCase{"trailing_nul_character", kCompact + std::string(1, '\0')},
        RefusedCase{"byte_order_mark", "\xEF\xBB\xBF" + kCompact},
        RefusedCase{"trailing_comma", object_text(kUserId, kToken, ",")},
        RefusedCase{"comment", "/* c */" + kCompact},
        RefusedCase{"unclosed", kCompact.substr(0, kCompact.size() - 1)},
        RefusedCase{"array_of_two", "[1," + quoted(kUserId) + "]"},
        RefusedCase{"array_of_five",
                    "[1," + quoted(kUserId) + "," + quoted(kToken) + ",1,1]"},
        RefusedCase{"array_out_of_order", "[" + quoted(kUserId) + ",1," + quoted(kToken) + "]"},
        RefusedCase{"array_with_nested_element",
                    "[1," + quoted(kUserId) + "," + quoted(kToken) + ",[1]]"},
        RefusedCase{"user_id_number", "{\"v\":1,\"user_id\":42,\"refresh_token\":" + quoted(kToken) + "}"},
        RefusedCase{"refresh_token_object",
                    "{\"v\":1,\"user_id\":" + quoted(kUserId) + ",\"refresh_token\":{}}"},
        RefusedCase{"extra_member_invalid_utf8",
                    object_text(kUserId, kToken, ",\"x\":\"\xC3\x28\"")},
        RefusedCase{"extra_member_invalid_json", object_text(kUserId, kToken, ",\"x\":tru")},
        RefusedCase{"skipped_value_beyond_the_nesting_limit",
                    object_text(kUserId, kToken, ",\"deep\":" + nested_arrays(kMaxRecordNesting))},
        RefusedCase{"very_deep_nesting", object_text(kUserId, kToken, ",\"deep\":" + nested_arrays(100000))}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// 9223372036854775808 is one above the int64 maximum and -9223372036854775809 one below the
// minimum; the accepted table holds their neighbours. An exponent is refused even where the value
// is whole, as in 1e3. A null is not treated like a missing member, which would read as 0.
INSTANTIATE_TEST_SUITE_P(
    UpdatedAt, RecordReaderRefuses,
    testing::Values(RefusedCase{"over_int64", with_updated_at("9223372036854775808")},
                    RefusedCase{"under_int64", with_updated_at("-9223372036854775809")},
                    RefusedCase{"over_uint64", with_updated_at("18446744073709551616")},
                    RefusedCase{"fraction", with_updated_at("1.5")},
                    RefusedCase{"exponent", with_updated_at("1e3")},
                    RefusedCase{"string", with_updated_at("\"5\"")},
                    RefusedCase{"null", with_updated_at("null")}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// Lengths 65, 15 and 4097 are one step outside the accepted 1 to 64 and 16 to 4096. The tokens
// with a foreign character have at least 19 characters, so the character is at fault and not the
// length. Escapes are decoded before the check: the escaped quote arrives as a bare quotation
// mark.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordReaderRefuses,
    testing::Values(RefusedCase{"user_id_of_65", object_text(test::user_id_of_length(65), kToken)},
                    RefusedCase{"user_id_empty", object_text("", kToken)},
                    RefusedCase{"user_id_full_stop", object_text("user.42", kToken)},
                    RefusedCase{"user_id_space", object_text("user 42", kToken)},
                    RefusedCase{"user_id_non_ascii", object_text("us\xC3\xA9r", kToken)},
                    RefusedCase{"user_id_escaped_nul", object_text("user\\u0000", kToken)},
                    RefusedCase{"token_of_15", object_text(kUserId, test::token_of_length(15))},
                    RefusedCase{"token_of_4097", object_text(kUserId, test::token_of_length(4097))},
                    RefusedCase{"token_space", object_text(kUserId, "Ab0+-./=_~ tokenXYZ")},
                    RefusedCase{"token_percent", object_text(kUserId, "Ab0+-./=_~%tokenXYZ")},
                    RefusedCase{"token_non_ascii", object_text(kUserId, "Ab0+-./=_~\xC3\xA9tokenXYZ")},
                    RefusedCase{"token_escaped_quote", object_text(kUserId, "Ab0+-./=_~\\\"tokenXYZ")}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kavro::signin
