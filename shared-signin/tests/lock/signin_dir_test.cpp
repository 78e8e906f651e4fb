/*
 * Each table row sets or leaves out three environment variables and states the path signin_dir()
 * must then return. A non-empty chosen folder wins and comes back unchanged; otherwise the folder
 * lies under the runtime directory, or failing that the temporary one, and its name ends in a hash
 * of HOME. Unset, empty and non-UTF-8 homes share the suffix 84222325, the low half of the FNV-1a
 * starting value, as if no bytes were hashed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kavro/platform/env.hpp"
#include "kavro/signin/signin_dir.hpp"
#include "scoped_env.hpp"

namespace kavro::signin {
namespace {

struct DirCase {
  const char* label;
  // No value means the variable is absent; the empty string is a separate case that must have the
  // same effect.
  std::optional<std::string> chosen;   // KAVRO_SIGNIN_DIR
  std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
  std::optional<std::string> home;     // HOME
  std::string expected;                // "<tmp>" stands for the temporary folder
};

class SigninDir : public ::testing::TestWithParam<DirCase> {};

TEST_P(SigninDir, FollowsTheEnvironment) {
  const auto& c = GetParam();
  testing::ScopedEnv env;
  env.set("KAVRO_SIGNIN_DIR", c.chosen);
  env.set("XDG_RUNTIME_DIR", c.runtime);
  env.set("HOME", c.home);
  std::string expected = c.expected;
  if (expected.starts_with("<tmp>")) {
    // Skips the marker together with its slash, six characters, leaving for example
    // "kavro-signin-09ba673d". With the slash kept, the right side would be an absolute path and
    // operator/ would discard the temporary folder.
    expected = (platform::temp_dir() / expected.substr(std::string("<tmp>/").size())).string();
  }
  EXPECT_EQ(signin_dir().string(), expected);
}

// The hashes were computed independently as the low 32 bits of 64-bit FNV-1a.
INSTANTIATE_TEST_SUITE_P(
    Environment, SigninDir,
    ::testing::Values(
        DirCase{"chosen_folder_taken_as_is", "/srv/any where", "/run/user/1000", "/home/user",
                "/srv/any where"},
        DirCase{"chosen_relative_taken_as_is", "rel/dir", std::nullopt, std::nullopt, "rel/dir"},
        DirCase{"empty_chosen_is_ignored", "", "/run/user/1000", "/home/user",
                "/run/user/1000/kavro-signin-09ba673d"},
        DirCase{"runtime_base", std::nullopt, "/run/user/1000", "/home/user",
                "/run/user/1000/kavro-signin-09ba673d"},
        DirCase{"no_runtime_uses_temp", std::nullopt, std::nullopt, "/home/user",
                "<tmp>/kavro-signin-09ba673d"},
        DirCase{"empty_runtime_uses_temp", std::nullopt, "", "/home/user",
                "<tmp>/kavro-signin-09ba673d"},
        DirCase{"home_unset", std::nullopt, "/run/u", std::nullopt, "/run/u/kavro-signin-84222325"},
        DirCase{"home_empty", std::nullopt, "/run/u", "", "/run/u/kavro-signin-84222325"},
        DirCase{"home_not_utf8", std::nullopt, "/run/u", "/home/\xff", "/run/u/kavro-signin-84222325"},
        DirCase{"home_hash_zero_padded", std::nullopt, "/run/u", "/home/u20700",
                "/run/u/kavro-signin-00043f20"},
        DirCase{"home_non_ascii_bytes", std::nullopt, "/run/u",
                "/home/\u0641\u0627\u0637\u0645\u0647", "/run/u/kavro-signin-28e01b9a"}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

}  // namespace
}  // namespace kavro::signin
