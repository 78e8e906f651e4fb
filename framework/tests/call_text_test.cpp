// The one-string form of a page call, as the UI process reads it.
#include <gtest/gtest.h>

#include "call_text.hpp"

namespace kavro::fw::detail {
namespace {

// nested(2) gives "[[1]]": the depth counts brackets, not the number inside.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += '[';
  text += '1';
  for (int i = 0; i < depth; ++i) text += ']';
  return text;
}

TEST(CallText, ReadsKeyOriginCommandAndArguments) {
  // The doubled backslash leaves an escape for the JSON parser, so the body holds no raw line
  // break besides the two that end the header lines.
  auto call = parse_call_text("k1\nhttps://a.example\n[\"echo\",{\"text\":\"a\\nb\",\"n\":5}]");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->key, "k1");
  EXPECT_EQ(call->origin, "https://a.example");
  EXPECT_EQ(call->command, std::optional<std::string>("echo"));
  EXPECT_EQ(call->args, (Json{{"text", "a\nb"}, {"n", 5}}));
  EXPECT_TRUE(call->args["n"].is_number_unsigned());
  EXPECT_FALSE(call->too_deep);
}

TEST(CallText, ABodyThatIsNotACallHasNoCommand) {
  // In turn: an empty body, a name that is no string, an object, missing arguments and an unclosed
  // array. The key is still read from each.
  for (const char* text : {"k\no\n", "k\no\n[5,{}]", "k\no\n{\"cmd\":\"x\"}", "k\no\n[\"x\"]", "k\no\n[\"x\",{}"}) {
    auto call = parse_call_text(text);
    ASSERT_TRUE(call) << text;
    EXPECT_EQ(call->key, "k") << text;
    EXPECT_EQ(call->command, std::nullopt) << text;
  }
  EXPECT_FALSE(parse_call_text("no header"));
  EXPECT_FALSE(parse_call_text("key only\n"));
}

TEST(CallText, ArgumentsNestedBeyondTheLimitAreMarked) {
  // One level above the limit and exactly the limit together pin the bound as inclusive.
  auto deep = parse_call_text("k\no\n[\"c\"," + nested(kMaxArgsDepth + 1) + "]");
  ASSERT_TRUE(deep);
  EXPECT_TRUE(deep->too_deep);
  auto limit = parse_call_text("k\no\n[\"c\"," + nested(kMaxArgsDepth) + "]");
  ASSERT_TRUE(limit);
  EXPECT_FALSE(limit->too_deep);
  EXPECT_EQ(limit->command, std::optional<std::string>("c"));
  // Brackets inside strings are text, not nesting.
  auto quoted = parse_call_text("k\no\n[\"c\",{\"s\":\"" + std::string(200, '[') + "\\\"\"}]");
  ASSERT_TRUE(quoted);
  EXPECT_FALSE(quoted->too_deep);
  // The escaped quote must not end the string early, or the depth count would go wrong after it.
  EXPECT_EQ(quoted->args["s"], std::string(200, '[') + "\"");
}

}  // namespace
}  // namespace kavro::fw::detail
