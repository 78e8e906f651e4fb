// Which invocation keys a web view accepts as its documents come and go.
#include <gtest/gtest.h>

#include <set>

#include "document_keys.hpp"
#include "invocation_key.hpp"

namespace kavro::fw::detail {
namespace {

using Match = DocumentKeys::Match;

TEST(DocumentKeys, BeforeTheFirstCommitOnlyTheInstalledKeyIsKnown) {
  // The key given here waits for the first document to commit; until then it is pending, not
  // current.
  DocumentKeys keys("k1");
  EXPECT_EQ(keys.pending(), "k1");
  EXPECT_EQ(keys.match("k1"), Match::Pending);
  EXPECT_EQ(keys.match(""), Match::None);
  EXPECT_EQ(keys.match("k2"), Match::None);
}

TEST(DocumentKeys, ACommitRetiresTheKeyOfTheReplacedDocument) {
  DocumentKeys keys("k1");
  // The argument is the key for the document after this one. Each commit moves the pending key to
  // current and drops the former current key, so at most two keys match at a time.
  keys.commit("k2");  // document 1 holds k1
  EXPECT_EQ(keys.match("k1"), Match::Current);
  EXPECT_EQ(keys.match("k2"), Match::Pending);
  keys.commit("k3");  // document 2 holds k2
  EXPECT_EQ(keys.match("k1"), Match::None);
  EXPECT_EQ(keys.match("k2"), Match::Current);
  EXPECT_EQ(keys.match("k3"), Match::Pending);
  EXPECT_EQ(keys.current(), "k2");
}

TEST(DocumentKeys, AnEmptyKeyNeverMatchesEvenBeforeTheFirstDocument) {
  DocumentKeys keys("k1");
  EXPECT_EQ(keys.current(), "");
  // current() is empty here too, so a plain comparison would accept an empty key.
  EXPECT_EQ(keys.match(""), Match::None);
}

TEST(InvocationKey, KeysAreLongHexAndDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string key = new_invocation_key();
    ASSERT_EQ(key.size(), 32U);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    seen.insert(key);
  }
  // The set drops duplicates, so 200 entries mean that no key came twice.
  EXPECT_EQ(seen.size(), 200U);
}

}  // namespace
}  // namespace kavro::fw::detail
