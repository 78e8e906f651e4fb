#include <gtest/gtest.h>

#include "identity.hpp"
#include "kavro/platform/env.hpp"
#include "window_title.hpp"

namespace kavro::shell {
namespace {

// Wine takes a process's user-interface language from its locale variables when it
// starts, so each locale of the table is a run of its own (see CMakeLists.txt), told what
// to expect through KAVRO_EXPECT_TITLE.
TEST(WindowTitle, FollowsTheUserInterfaceLanguage) {
  const auto expected = platform::env_get("KAVRO_EXPECT_TITLE");
  if (!expected) GTEST_SKIP() << "runs only with a locale chosen by the test table";
  const auto locale = platform::env_get("LC_ALL").value_or("");
  ASSERT_TRUE(*expected == "persian" || *expected == "english") << *expected;
  EXPECT_EQ(window_title(), *expected == "persian" ? identity().title_persian : "Tamsel Roster")
      << locale;
}

}  // namespace
}  // namespace kavro::shell
