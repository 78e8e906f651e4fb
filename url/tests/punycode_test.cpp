/*
 * Checks the Punycode codec in both directions against fixed pairs, then checks that the decoder
 * refuses broken strings.
 */
#include "punycode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using kavro::url::detail::punycode_decode;
using kavro::url::detail::punycode_encode;

TEST(Punycode, EncodesAndDecodesKnownLabels) {
  const struct {
    std::u32string label;
    std::string encoded;
  } cases[] = {
      {U"b\u00FCcher", "bcher-kva"},
      {U"m\u00FCnchen", "mnchen-3ya"},
      {U"-\u00E9-", "---bja"},
      {U"\u00FC", "tda"},
      {U"\u65E5\u672C\u8A9E", "wgv71a119e"},
      {U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
       U"\u0628\u064A\u061F",
       "egbpdaj6bu4bxfgehfvwxn"},
      {U"\U0001F4A9", "ls8h"},
  };
  // The encoded strings carry no xn-- prefix. The last hyphen ends the literal characters, so
  // "---bja" is "--", a delimiter, then "bja".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(punycode_encode(c.label), c.encoded);
    EXPECT_EQ(punycode_decode(c.encoded), c.label);
  }
}

TEST(Punycode, RefusesMalformedInput) {
  // In "a-b-?" the split falls at the last hyphen, leaving ? as an invalid digit.
  for (const char* bad : {"bcher-kv!", "\xC3\xA9-kva", "99999999999", "zzzzzzzzzzzz", "a-b-?"}) {
    EXPECT_FALSE(punycode_decode(bad)) << bad;
  }
}

}  // namespace
