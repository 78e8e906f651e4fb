// The page's path operations on POSIX paths.
#include <gtest/gtest.h>

#include "page_ops/path_ops.hpp"

namespace kavro::fw::detail {
namespace {

TEST(PathOps, Normalize) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},          {".", "."},         {"a/./b", "a/b"},   {"a//b/", "a/b"},  {"a/b/..", "a"},
      {"a/..", "."},      {"/..", "/"},       {"../a", "../a"},   {"/a/../../b", "/b"}, {"/", "/"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(path_normalize(input), expected) << input;
}

TEST(PathOps, JoinStartsOverAtAnAbsolutePart) {
  EXPECT_EQ(path_join({"a", "b/../c", "d"}), "a/c/d");
  EXPECT_EQ(path_join({"a", "/etc", "x"}), "/etc/x");
  EXPECT_EQ(path_join({"a", "", "b"}), "a/b");
  EXPECT_EQ(path_join({}), ".");
}

TEST(PathOps, ResolveIsAbsoluteFromTheWorkingDirectory) {
  EXPECT_EQ(path_resolve("/home/u", {"x", "../y"}), "/home/u/y");
  EXPECT_EQ(path_resolve("/home/u", {"/tmp", "z"}), "/tmp/z");
  EXPECT_EQ(path_resolve("/home/u", {}), "/home/u");
}

TEST(PathOps, BasenameDirnameExtname) {
  EXPECT_EQ(path_basename("/x/y/file.txt", std::nullopt).value(), "file.txt");
  EXPECT_EQ(path_basename("/x/y/file.txt", ".txt").value(), "file");
  EXPECT_EQ(path_basename("/x/y/", std::nullopt).value(), "y");
  EXPECT_EQ(path_basename(".txt", ".txt").value(), ".txt");
  EXPECT_FALSE(path_basename("/", std::nullopt));
  EXPECT_FALSE(path_basename("", std::nullopt));

  EXPECT_EQ(path_dirname("/x/y/file.txt").value(), "/x/y");
  EXPECT_EQ(path_dirname("file.txt").value(), ".");
  EXPECT_EQ(path_dirname("/x").value(), "/");
  EXPECT_FALSE(path_dirname("/"));
  EXPECT_FALSE(path_dirname(""));

  EXPECT_EQ(path_extname("a/b.tar.gz").value(), "gz");
  EXPECT_FALSE(path_extname("a/.profile"));
  EXPECT_FALSE(path_extname("a/b"));
}

TEST(PathOps, IsAbsolute) {
  EXPECT_TRUE(path_is_absolute("/a"));
  EXPECT_FALSE(path_is_absolute("a/b"));
  EXPECT_FALSE(path_is_absolute(""));
}

}  // namespace
}  // namespace kavro::fw::detail
