// Page values read from a real JavaScript engine, as they arrive over the bridge.
#include <gtest/gtest.h>

#include "gobject_ptr.hpp"
#include "jsc_json.hpp"

namespace kavro::fw::detail {
namespace {

// Each test gets a fixture of its own and so a fresh JSCContext; globals set by one script cannot
// reach another test.
class JscJson : public ::testing::Test {
 protected:
  g_object_ptr<JSCValue> eval(const char* code) {
    // The evaluated value comes back with a reference the caller owns, so adopt takes it over
    // without adding one. The length -1 means the code ends at its NUL.
    return g_object_ptr<JSCValue>::adopt(jsc_context_evaluate(context_.get(), code, -1));
  }
  g_object_ptr<JSCContext> context_ = g_object_ptr<JSCContext>::adopt(jsc_context_new());
};

TEST_F(JscJson, ValuesKeepTheirJsonTypes) {
  // The parentheses make the braces an object literal instead of a block. 2 ** 53 is
  // 9007199254740992, and undefined is expected as null, not as a missing key.
  auto value = eval("({s: 'tëxt', i: 7, neg: -3, f: 0.5, big: 2 ** 53, t: true, n: null, u: undefined,"
                    " a: [1, 'two', [3]], o: {deep: {x: 1}}})");
  auto json = json_from_jsc(value.get());
  ASSERT_TRUE(json);
  EXPECT_EQ(*json, Json::parse(R"({"s": "tëxt", "i": 7, "neg": -3, "f": 0.5, "big": 9007199254740992,
      "t": true, "n": null, "u": null, "a": [1, "two", [3]], "o": {"deep": {"x": 1}}})"));
  // Json equality ignores how a number is stored, so 7 would also equal 7.0; these checks pin the
  // stored type.
  EXPECT_TRUE((*json)["i"].is_number_unsigned());
  EXPECT_TRUE((*json)["neg"].is_number_integer());
  EXPECT_TRUE((*json)["f"].is_number_float());
}

TEST_F(JscJson, NestingBeyondTheLimitIsRefused) {
  auto value = eval("let v = 1; for (let i = 0; i < 100; i++) v = [v]; v");
  EXPECT_FALSE(json_from_jsc(value.get()));
  // The two depths only bracket the limit: 100 nested arrays must fail and 60 must pass.
  auto shallow = eval("let w = 1; for (let i = 0; i < 60; i++) w = [w]; w");
  EXPECT_TRUE(json_from_jsc(shallow.get()));
}

TEST_F(JscJson, ArgumentBodies) {
  auto none = args_from_jsc("c", eval("undefined").get());
  ASSERT_TRUE(none);
  EXPECT_EQ(*none->raw(), Json::object());

  auto bytes = args_from_jsc("c", eval("new Uint8Array([7, 8, 9])").get());
  ASSERT_TRUE(bytes);
  // A typed array arrives as bytes, and raw() is then null, so code that reads JSON must check for
  // that.
  EXPECT_EQ(bytes->raw(), nullptr);
  EXPECT_EQ(*bytes->raw_bytes(), (std::vector<std::uint8_t>{7, 8, 9}));

  auto object = args_from_jsc("c", eval("({k: 'v'})").get());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->get<std::string>("k").value(), "v");
}

TEST_F(JscJson, StringPropertiesAreReadOnlyWhenTheyAreStrings) {
  auto envelope = eval("({cmd: 'go', key: 5})");
  EXPECT_EQ(string_property(envelope.get(), "cmd"), std::optional<std::string>("go"));
  // The number 5 is not turned into text; a value of the wrong type and a missing key both give
  // nullopt.
  EXPECT_EQ(string_property(envelope.get(), "key"), std::nullopt);
  EXPECT_EQ(string_property(envelope.get(), "absent"), std::nullopt);
  EXPECT_EQ(string_property(eval("'text'").get(), "length"), std::nullopt);
}

}  // namespace
}  // namespace kavro::fw::detail
