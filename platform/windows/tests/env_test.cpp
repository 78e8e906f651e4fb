/*
 * Checks env_get, env_set and temp_dir against the real process environment, calling the Windows
 * API directly to delete variables or plant values.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "kavro/platform/env.hpp"

namespace kavro::platform {
namespace {

TEST(Env, AbsentEmptyAndUnicodeValuesAreToldApart) {
  ASSERT_TRUE(env_set("KAVRO_TEST_VALUE", "\xd9\x81\xd8\xa7 \xf0\x9f\x98\x80"));
  EXPECT_EQ(env_get("KAVRO_TEST_VALUE"), "\xd9\x81\xd8\xa7 \xf0\x9f\x98\x80");
  ASSERT_TRUE(env_set("KAVRO_TEST_VALUE", ""));
  EXPECT_EQ(env_get("KAVRO_TEST_VALUE"), "");
  // A null value deletes the variable, unlike the empty string above, which leaves it set.
  SetEnvironmentVariableW(L"KAVRO_TEST_VALUE", nullptr);
  EXPECT_EQ(env_get("KAVRO_TEST_VALUE"), std::nullopt);
}

TEST(Env, AValueLongerThanTheFirstBufferIsReadWhole) {
  const std::string long_value(5000, 'v');
  ASSERT_TRUE(env_set("KAVRO_TEST_LONG", long_value));
  EXPECT_EQ(env_get("KAVRO_TEST_LONG"), long_value);
  SetEnvironmentVariableW(L"KAVRO_TEST_LONG", nullptr);
}

TEST(Env, AValueThatIsNotValidUtf16ReadsAsAbsent) {
  // A high surrogate with no low one after it has no UTF-8 form.
  const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
  ASSERT_TRUE(SetEnvironmentVariableW(L"KAVRO_TEST_BROKEN", lone_surrogate));
  EXPECT_EQ(env_get("KAVRO_TEST_BROKEN"), std::nullopt);
  SetEnvironmentVariableW(L"KAVRO_TEST_BROKEN", nullptr);
}

TEST(Env, TheTemporaryFolderExistsAndHasNoTrailingSeparator) {
  const auto dir = temp_dir();
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir.string();
  // A path that ends in a separator has an empty filename.
  EXPECT_FALSE(dir.filename().empty()) << dir.string();
}

}  // namespace
}  // namespace kavro::platform
