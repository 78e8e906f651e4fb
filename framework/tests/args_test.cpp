// The argument reader: types accepted per reader, and the refusal texts.
#include <gtest/gtest.h>

#include "kavro/fw/args.hpp"

namespace kavro::fw {
namespace {

const Args kArgs("cmd", Json::parse(R"({
  "text": "hello", "empty": "", "int": 5, "neg": -1, "frac": 2.5, "huge": 1e300,
  "flag": true, "none": null, "obj": {"a": 1}, "list": [1, 2]
})"));

std::string type_error(const char* key, const char* problem) {
  return std::string("invalid args `") + key + "` for command `cmd`: " + problem;
}

TEST(ArgsGet, TextsAcceptOnlyJsonStrings) {
  EXPECT_EQ(kArgs.get<std::string>("text").value(), "hello");
  EXPECT_EQ(kArgs.get<std::string>("empty").value(), "");
  for (const char* key : {"int", "flag", "none", "obj", "list"}) {
    EXPECT_EQ(kArgs.get<std::string>(key).error(), type_error(key, "expected a string")) << key;
  }
}

TEST(ArgsGet, NumbersAcceptIntegersAndFractions) {
  EXPECT_EQ(kArgs.get<double>("int").value(), 5.0);
  EXPECT_EQ(kArgs.get<double>("frac").value(), 2.5);
  EXPECT_EQ(kArgs.get<float>("frac").value(), 2.5f);
  EXPECT_TRUE(std::isinf(kArgs.get<float>("huge").value()));
  EXPECT_EQ(kArgs.get<double>("text").error(), type_error("text", "expected a number"));
  EXPECT_EQ(kArgs.get<float>("flag").error(), type_error("flag", "expected a number"));
}

TEST(ArgsGet, UnsignedIntegersRefuseNegativesAndFractions) {
  EXPECT_EQ(kArgs.get<std::uint64_t>("int").value(), 5U);
  for (const char* key : {"neg", "frac", "text", "huge"}) {
    EXPECT_EQ(kArgs.get<std::uint64_t>(key).error(), type_error(key, "expected a non-negative integer")) << key;
  }
}

TEST(ArgsGet, BooleansAndJsonValues) {
  EXPECT_EQ(kArgs.get<bool>("flag").value(), true);
  EXPECT_EQ(kArgs.get<bool>("int").error(), type_error("int", "expected a boolean"));
  EXPECT_EQ(kArgs.get<Json>("obj").value(), Json({{"a", 1}}));
  EXPECT_EQ(kArgs.get<Json>("none").value(), Json(nullptr));
}

TEST(ArgsGet, ByteArraysTakeOnlyIntegersFrom0To255) {
  const Args bytes("cmd", Json::parse(R"({"ok": [0, 127, 255], "empty": [], "big": [256], "neg": [-1],
    "frac": [1.5], "text": ["1"], "flat": 7})"));
  EXPECT_EQ(bytes.get<std::vector<std::uint8_t>>("ok").value(), (std::vector<std::uint8_t>{0, 127, 255}));
  EXPECT_TRUE(bytes.get<std::vector<std::uint8_t>>("empty").value().empty());
  for (const char* key : {"big", "neg", "frac", "text", "flat"}) {
    EXPECT_EQ(bytes.get<std::vector<std::uint8_t>>(key).error(),
              type_error(key, "expected an array of byte values (0 to 255)"))
        << key;
  }
}

TEST(ArgsGet, MissingRequiredKeysAreNamed) {
  EXPECT_EQ(kArgs.get<std::string>("absent").error(), type_error("absent", "missing required key"));
  EXPECT_EQ(kArgs.get<Json>("absent").error(), type_error("absent", "missing required key"));
}

TEST(ArgsGetOptional, AbsentAndNullAreNotGivenButWrongTypesAreRefused) {
  EXPECT_EQ(kArgs.get_optional<double>("absent").value(), std::nullopt);
  EXPECT_EQ(kArgs.get_optional<std::uint64_t>("none").value(), std::nullopt);
  EXPECT_EQ(kArgs.get_optional<std::string>("text").value(), std::optional<std::string>("hello"));
  EXPECT_EQ(kArgs.get_optional<std::uint64_t>("neg").error(), type_error("neg", "expected a non-negative integer"));
}

TEST(ArgsBody, ARawBodyRefusesKeyedReadsAndNonObjectsAreRefused) {
  Args raw("upload", std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_EQ(raw.raw(), nullptr);
  ASSERT_NE(raw.raw_bytes(), nullptr);
  EXPECT_EQ(raw.raw_bytes()->size(), 3U);
  EXPECT_EQ(raw.get<std::string>("data").error(),
            "invalid args `data` for command `upload`: expected a JSON object, got a raw body");
  EXPECT_EQ(raw.get_optional<std::string>("data").error(),
            "invalid args `data` for command `upload`: expected a JSON object, got a raw body");

  Args text("cmd", Json("just text"));
  EXPECT_EQ(text.get<std::string>("k").error(), "invalid args `k` for command `cmd`: the arguments are not an object");
  EXPECT_EQ(kArgs.raw_bytes(), nullptr);
  ASSERT_NE(kArgs.raw(), nullptr);
  EXPECT_TRUE(kArgs.raw()->is_object());
}

}  // namespace
}  // namespace kavro::fw
