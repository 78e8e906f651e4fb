/*
 * Compiles origin patterns and matches them against parsed addresses, so host case, default ports
 * and escapes are settled by the URL parser before any comparison. Compilation yields either a
 * pattern or an error text, and the tests assert success before dereferencing it. The last test
 * covers pattern strings that must be refused at compile time.
 */
#include "kavro/url/url_pattern.hpp"

#include <gtest/gtest.h>

#include "kavro/url/url.hpp"

namespace {

using kavro::url::UrlPattern;

// An address that fails to parse returns false but also records a test failure, so a typo in a
// "no" list cannot pass as a mere non-match.
bool matches(const UrlPattern& pattern, const char* address) {
  auto url = kavro::url::parse(address);
  EXPECT_TRUE(url) << address;
  return url && pattern.matches(*url);
}

TEST(UrlPattern, LiteralHostMatchesThatHostOnTheDefaultPortOnly) {
  auto pattern = UrlPattern::compile("https://panel.kavro.ir");
  ASSERT_TRUE(pattern) << pattern.error();
  // In https URLs a backslash acts as a slash, so the host ends before "\@evil.example", which
  // becomes path.
  for (const char* yes : {"https://panel.kavro.ir", "https://panel.kavro.ir/app/tamsel?x=1#y",
                          "https://PANEL.Kavro.IR:443/", "HTTPS://user:pw@panel.kavro.ir/",
                          "https://panel.kavro.ir\\@evil.example"}) {
    EXPECT_TRUE(matches(*pattern, yes)) << yes;
  }
  // Text before @ is user info, so that entry's host is evil.example. %2e decodes to a dot, giving
  // panel.kavro.ir.evil, and a trailing dot makes a different host.
  for (const char* no : {"http://panel.kavro.ir/", "wss://panel.kavro.ir/",
                         "https://panel.kavro.ir:8443/", "https://panel.kavro.ir:80/",
                         "https://app.kavro.ir/", "https://panel.kavro.ir.evil.example/",
                         "https://panel.kavro.ir@evil.example/", "https://panel.kavro.ir./",
                         "https://x.panel.kavro.ir/", "https://panel.kavro.ir%2eevil/"}) {
    EXPECT_FALSE(matches(*pattern, no)) << no;
  }
}

TEST(UrlPattern, WildcardMatchesSubdomainsButNotTheDomainItself) {
  auto pattern = UrlPattern::compile("https://*.kavro.ir");
  ASSERT_TRUE(pattern) << pattern.error();
  // The wildcard may span several labels, as a.b.kavro.ir shows.
  for (const char* yes :
       {"https://panel.kavro.ir/", "https://app.kavro.ir/x", "https://a.b.kavro.ir/",
        "https://APP.KAVRO.IR/", "https://xn--pnel-loa.kavro.ir/",
        "https://app.kavro.ir\\@evil.example/x"}) {
    EXPECT_TRUE(matches(*pattern, yes)) << yes;
  }
  // evilkavro.ir ends in "kavro.ir" but has no dot before it, so a bare suffix comparison would
  // wrongly accept it.
  for (const char* no :
       {"https://kavro.ir/", "https://evilkavro.ir/", "https://kavro.ir.evil/",
        "https://app.kavro.ir.evil.example/", "https://app.kavro.ir:444/", "http://app.kavro.ir/",
        "https://app.kavro.ir./", "https://evil.example\\@app.kavro.ir"}) {
    EXPECT_FALSE(matches(*pattern, no)) << no;
  }
}

TEST(UrlPattern, PatternHostIsNormalisedLikeAParsedHost) {
  auto pattern = UrlPattern::compile("HTTPS://*.KAVRO.IR");
  ASSERT_TRUE(pattern) << pattern.error();
  EXPECT_TRUE(matches(*pattern, "https://app.kavro.ir/"));
  // The UTF-8 bytes spell ä; the host must compile to its xn-- form to equal the parsed one.
  auto unicode = UrlPattern::compile("https://p\xC3\xA4nel.kavro.ir");
  ASSERT_TRUE(unicode) << unicode.error();
  EXPECT_TRUE(matches(*unicode, "https://xn--pnel-loa.kavro.ir/"));
}

TEST(UrlPattern, RefusesEverythingOutsideTheSubset) {
  // The pattern syntax is stricter than URL syntax: even a lone trailing slash or the default port
  // 443 is refused. %2a is an escaped asterisk and must not slip in as a wildcard.
  for (const char* bad : {"https://panel.kavro.ir/",
                          "https://panel.kavro.ir/*",
                          "https://panel.kavro.ir:443",
                          "https://panel.kavro.ir?x",
                          "https://panel.kavro.ir#x",
                          "https://*",
                          "https://*.",
                          "https://",
                          "https://a.*.kavro.ir",
                          "https://*kavro.ir",
                          "https://**.kavro.ir",
                          "https://*.*.kavro.ir",
                          "https://{a,b}.kavro.ir",
                          "https://(a).ir",
                          "https://u@panel.kavro.ir",
                          "*://panel.kavro.ir",
                          "panel.kavro.ir",
                          "https:panel.kavro.ir",
                          "https://*.1.2.3.4",
                          "https://1.2.3.256",
                          "https://a b.ir",
                          "https://%2a.kavro.ir",
                          ""}) {
    auto pattern = UrlPattern::compile(bad);
    EXPECT_FALSE(pattern) << bad;
    // EXPECT_FALSE does not stop the loop, so the error is read only when compilation really
    // failed.
    if (!pattern) {
      EXPECT_FALSE(pattern.error().empty());
    }
  }
}

}  // namespace
