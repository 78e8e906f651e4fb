// Fixed expectations for inputs where a wrong answer would let a foreign host pass for the
// panel's, and for cases where the installed Node disagrees with the URL Standard.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kavro/url/url.hpp"

namespace {

using kavro::url::parse;

struct Expected {
  const char* input;
  const char* base;  // nullptr: no base
  const char* href;  // nullptr: the parse fails
  const char* host;  // nullptr: no host
  int port;          // -1: no port (absent or the default)
  const char* path;
};

void PrintTo(const Expected& e, std::ostream* out) { *out << e.input; }

void check(const Expected& e) {
  SCOPED_TRACE(std::string("input: ") + e.input + (e.base ? std::string(" base: ") + e.base : ""));
  std::optional<kavro::url::Url> base;
  if (e.base) {
    auto parsed_base = parse(e.base);
    ASSERT_TRUE(parsed_base) << parsed_base.error();
    base = *parsed_base;
  }
  auto url = parse(e.input, base ? &*base : nullptr);
  if (!e.href) {
    EXPECT_FALSE(url) << "parsed as " << url->href();
    if (!url) {
      EXPECT_FALSE(url.error().empty());
    }
    return;
  }
  ASSERT_TRUE(url) << url.error();
  EXPECT_EQ(url->href(), e.href);
  if (e.host) {
    ASSERT_TRUE(url->host());
    EXPECT_EQ(*url->host(), e.host);
  } else {
    EXPECT_FALSE(url->host());
  }
  EXPECT_EQ(url->port() ? int{*url->port()} : -1, e.port);
  EXPECT_EQ(url->path(), e.path);
  // The serialisation must read back as the same URL.
  auto again = parse(url->href());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->href(), url->href());
}

class ParseTable : public ::testing::TestWithParam<Expected> {};

TEST_P(ParseTable, GivesTheStandardsAnswer) { check(GetParam()); }

// Look-alikes of the panel address: each must land on the host written here, never on the
// panel host when another host is meant, nor the other way round.
INSTANTIATE_TEST_SUITE_P(
    HostConfusions, ParseTable,
    ::testing::Values(
        Expected{"https://panel.kavro.ir\\@evil.example", nullptr,
                 "https://panel.kavro.ir/@evil.example", "panel.kavro.ir", -1, "/@evil.example"},
        Expected{"https://evil.example\\@panel.kavro.ir", nullptr,
                 "https://evil.example/@panel.kavro.ir", "evil.example", -1, "/@panel.kavro.ir"},
        Expected{"https://panel.kavro.ir@evil.example/", nullptr,
                 "https://panel.kavro.ir@evil.example/", "evil.example", -1, "/"},
        Expected{"https://panel.kavro.ir:443@evil.example/", nullptr,
                 "https://panel.kavro.ir:443@evil.example/", "evil.example", -1, "/"},
        Expected{"https://panel.kavro.ir.evil.example", nullptr,
                 "https://panel.kavro.ir.evil.example/", "panel.kavro.ir.evil.example", -1, "/"},
        Expected{"https://panel.kavro.ir%2eevil", nullptr, "https://panel.kavro.ir.evil/",
                 "panel.kavro.ir.evil", -1, "/"},
        Expected{"https://panel.kavro.ir#@evil.example/", nullptr,
                 "https://panel.kavro.ir/#@evil.example/", "panel.kavro.ir", -1, "/"},
        Expected{"https://panel.kavro.ir%40evil.example/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"https://panel.kavro.ir%00.evil/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"https://panel.kavro.ir./", nullptr, "https://panel.kavro.ir./", "panel.kavro.ir.",
                 -1, "/"},
        Expected{"//evil.example/x", "https://panel.kavro.ir/app/", "https://evil.example/x",
                 "evil.example", -1, "/x"},
        Expected{"\\\\evil.example", "https://panel.kavro.ir/app/", "https://evil.example/",
                 "evil.example", -1, "/"},
        Expected{"https:evil.example", "https://panel.kavro.ir/app/",
                 "https://panel.kavro.ir/app/evil.example", "panel.kavro.ir", -1,
                 "/app/evil.example"},
        Expected{"https:panel.kavro.ir", nullptr, "https://panel.kavro.ir/", "panel.kavro.ir", -1,
                 "/"},
        Expected{"https:\\\\panel.kavro.ir", nullptr, "https://panel.kavro.ir/", "panel.kavro.ir",
                 -1, "/"}));

INSTANTIATE_TEST_SUITE_P(
    HostForms, ParseTable,
    ::testing::Values(
        Expected{"https://PANEL.KAVRO.IR:443/", nullptr, "https://panel.kavro.ir/",
                 "panel.kavro.ir", -1, "/"},
        Expected{"https://panel.kavro.ir:0443/x", nullptr, "https://panel.kavro.ir/x",
                 "panel.kavro.ir", -1, "/x"},
        Expected{"https://panel.kavro.ir:80/", nullptr, "https://panel.kavro.ir:80/",
                 "panel.kavro.ir", 80, "/"},
        Expected{"https://panel.kavro.ir:65536/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"https://panel.kavro.ir:1a/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"https://\xEF\xBC\xB0\xEF\xBC\xA1\xEF\xBC\xAE\xEF\xBC\xA5\xEF\xBC\xAC\xEF\xBC\x8E"
                 "kavro\xE3\x80\x82ir/",
                 nullptr, "https://panel.kavro.ir/", "panel.kavro.ir", -1, "/"},
        Expected{"https://p\xC3\xA4nel.kavro.ir/", nullptr, "https://xn--pnel-loa.kavro.ir/",
                 "xn--pnel-loa.kavro.ir", -1, "/"},
        Expected{"https://xn--pnel-loa.kavro.ir/", nullptr, "https://xn--pnel-loa.kavro.ir/",
                 "xn--pnel-loa.kavro.ir", -1, "/"},
        Expected{"http://fa\xC3\x9F.example/", nullptr, "http://xn--fa-hia.example/",
                 "xn--fa-hia.example", -1, "/"},
        Expected{"https://pa\xC2\xADnel.kavro.ir/", nullptr, "https://panel.kavro.ir/",
                 "panel.kavro.ir", -1, "/"},
        Expected{"http://-\xC3\xA9-/", nullptr, "http://xn-----bja/", "xn-----bja", -1, "/"},
        Expected{"http://xn--1ug.example/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"http://0x7f.1/", nullptr, "http://127.0.0.1/", "127.0.0.1", -1, "/"},
        Expected{"http://0177.0.0.1/", nullptr, "http://127.0.0.1/", "127.0.0.1", -1, "/"},
        Expected{"http://2130706433/", nullptr, "http://127.0.0.1/", "127.0.0.1", -1, "/"},
        Expected{"http://1.2.3.256/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"http://foo.09/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"http://[0:0:0:0:0:ffff:1.2.3.4]:8080/", nullptr, "http://[::ffff:102:304]:8080/",
                 "[::ffff:102:304]", 8080, "/"},
        Expected{"http://[1:0:0:2:0:0:0:3]/", nullptr, "http://[1:0:0:2::3]/", "[1:0:0:2::3]", -1,
                 "/"},
        Expected{"http://[::1.2.3.04]/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"sc://Ex%41mple.COM/", nullptr, "sc://Ex%41mple.COM/", "Ex%41mple.COM", -1, "/"},
        Expected{"sc://a^b/", nullptr, nullptr, nullptr, -1, ""}));

INSTANTIATE_TEST_SUITE_P(
    Removals, ParseTable,
    ::testing::Values(Expected{"https://pa\tnel.ka\nvro.i\rr/a\tb", nullptr,
                               "https://panel.kavro.ir/ab", "panel.kavro.ir", -1, "/ab"},
                      Expected{"\x01\x1f https://panel.kavro.ir/ \x1f", nullptr,
                               "https://panel.kavro.ir/", "panel.kavro.ir", -1, "/"},
                      Expected{"ht\ttps://panel.kavro.ir/", nullptr, "https://panel.kavro.ir/",
                               "panel.kavro.ir", -1, "/"}));

INSTANTIATE_TEST_SUITE_P(
    Paths, ParseTable,
    ::testing::Values(Expected{"http://x/a/b/%2E%2e/c", nullptr, "http://x/a/c", "x", -1, "/a/c"},
                      Expected{"http://x/a\\b\\..\\c", nullptr, "http://x/a/c", "x", -1, "/a/c"},
                      Expected{"../../../../x", "https://panel.kavro.ir/app/tamsel",
                               "https://panel.kavro.ir/x", "panel.kavro.ir", -1, "/x"},
                      Expected{"http://x/\xFF", nullptr, "http://x/%EF%BF%BD", "x", -1,
                               "/%EF%BF%BD"},
                      Expected{"file:///C|/x/../..", nullptr, "file:///C:/", "", -1, "/C:/"},
                      Expected{"file://localhost/x", nullptr, "file:///x", "", -1, "/x"},
                      Expected{"D|/y", "file:///C:/dir/file.txt", "file:///D:/y", "", -1, "/D:/y"},
                      Expected{"/y", "file:///C:/dir/file.txt", "file:///C:/y", "", -1, "/C:/y"},
                      Expected{"web+demo:/.//not-a-host/", nullptr, "web+demo:/.//not-a-host/",
                               nullptr, -1, "//not-a-host/"},
                      Expected{"#f", "mailto:someone@example.net", "mailto:someone@example.net#f",
                               nullptr, -1, "someone@example.net"},
                      Expected{"x", "mailto:someone@example.net", nullptr, nullptr, -1, ""}));

// The installed Node lags the Standard here, so these stay out of the differential corpus.
INSTANTIATE_TEST_SUITE_P(
    WhereNodeDiffers, ParseTable,
    ::testing::Values(
        // Dot segments of non-special URLs leave an empty segment behind, as in special ones.
        Expected{"sc://x/..", nullptr, "sc://x/", "x", -1, "/"},
        Expected{"sc://x/%2e/%2E%2e", nullptr, "sc://x/", "x", -1, "/"},
        Expected{"../..", "sc:/a/b", "sc:/", nullptr, -1, "/"},
        // An opaque path never ends in a bare space, so a space just before the query or the
        // fragment is percent-encoded.
        Expected{"sc:a b ?x", nullptr, "sc:a b%20?x", nullptr, -1, "a b%20"},
        Expected{"sc:a #x", nullptr, "sc:a%20#x", nullptr, -1, "a%20"},
        Expected{"sc:a  ?x", nullptr, "sc:a %20?x", nullptr, -1, "a %20"},
        // "^" belongs to the path percent-encode set.
        Expected{"http://x/a^b", nullptr, "http://x/a%5Eb", "x", -1, "/a%5Eb"},
        // The bidirectional rules: a right-to-left label may not start with a digit, and a
        // left-to-right label may not hold right-to-left letters.
        Expected{"http://1\xD8\xA7/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"http://a\xD7\x90/", nullptr, nullptr, nullptr, -1, ""},
        // An A-label that decodes to ASCII only is an error.
        Expected{"http://xn--9ca-/", nullptr, nullptr, nullptr, -1, ""},
        Expected{"http://xn--bcher-kva-/", nullptr, nullptr, nullptr, -1, ""},
        // Without the hyphen rules a label still may not begin with "xn--", and neither may
        // the label that an A-label stands for.
        Expected{"http://xn--xn---epa/", nullptr, nullptr, nullptr, -1, ""}));

TEST(ParseResult, KeepsEmptyQueryAndFragmentApartFromAbsentOnes) {
  auto with_empty = parse("https://panel.kavro.ir/?#");
  ASSERT_TRUE(with_empty);
  ASSERT_TRUE(with_empty->query());
  EXPECT_EQ(*with_empty->query(), "");
  ASSERT_TRUE(with_empty->fragment());
  EXPECT_EQ(*with_empty->fragment(), "");

  auto without = parse("https://panel.kavro.ir/");
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->query());
  EXPECT_FALSE(without->fragment());
}

TEST(ParseResult, ExposesCredentialsSchemeAndKind) {
  auto url = parse("HTTPS://us%65r:p%40ss@panel.kavro.ir:8443/a?b#c");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->username(), "us%65r");
  EXPECT_EQ(url->password(), "p%40ss");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());
  EXPECT_EQ(url->origin(), "https://panel.kavro.ir:8443");

  auto opaque = parse("mailto:someone@example.net");
  ASSERT_TRUE(opaque);
  EXPECT_FALSE(opaque->is_special());
  EXPECT_TRUE(opaque->has_opaque_path());
  EXPECT_EQ(opaque->origin(), "null");
}

TEST(ParseResult, OriginFollowsTheScheme) {
  const struct {
    const char* input;
    const char* origin;
  } cases[] = {
      {"https://panel.kavro.ir:443/x", "https://panel.kavro.ir"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      {"ws://panel.kavro.ir/", "ws://panel.kavro.ir"},
      {"blob:https://panel.kavro.ir/uuid", "https://panel.kavro.ir"},
      {"blob:ftp://x/y", "null"},
      {"file:///C:/x", "null"},
      {"sc://x/", "null"},
  };
  for (const auto& c : cases) {
    auto url = parse(c.input);
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->origin(), c.origin) << c.input;
  }
}

// Outside the subset this shell uses, these are answers that the Standard does not give:
// the IDNA library follows IDNA2008 and so refuses symbols and emoji that the Standard's
// Unicode processing accepts, and it limits a label to 63 bytes. Refusing is the safe side.
TEST(ParseResult, RefusesHostsThatTheIdnaLibraryRefuses) {
  for (const char* input : {"http://\xE2\x98\x83.com/", "http://xn--n3h.com/",
                            "http://\xF0\x9F\x92\xA9.la/", "http://xn--ls8h.la/"}) {
    EXPECT_FALSE(parse(input)) << input;
  }
}

}  // namespace
