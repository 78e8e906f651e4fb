// What the panel server sees of each request.
#include <functional>

#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin::testing {
namespace {

// Satisfies the reply readers of the ticket, client session and refresh requests at once, with a
// ticket of exactly 16 bytes, so one reply serves every path.
const char* const kEveryMember =
    R"({"ticket":"0123456789abcdef","user":{"id":"u1"},"token":"t","refreshToken":"r"})";

// Bodies are compared byte for byte, so member order and the choice of escapes are part of what is
// fixed here, not just the JSON meaning.
TEST_F(PanelServer, EachRequestGoesOutInItsWireForm) {
  serve();
  reply_with({200, kEveryMember});
  struct Case {
    const char* name;
    std::function<void(const SigninHttpClient&)> send;
    std::string path;
    std::string body;
    std::string authorization;  // empty: no such header
  };
  // The client session ticket shows the escaping: the quote, the backslash, the line feed and byte
  // 0x01 are escaped, while the two-byte character, 0x7F and the outer spaces go out as they are.
  // In the raw string of the refresh row, \t is a backslash and a letter, the escaped form of the
  // tab that was passed in.
  const Case cases[] = {
      {"ticket", [](const auto& c) { (void)mint_ticket(c, "acc.ess-Token_1"); },
       "/api/sso/ticket", R"({"panel":"vorn-desktop"})", "Bearer acc.ess-Token_1"},
      {"client_session",
       [](const auto& c) { (void)exchange_client_session(c, " ti\"ck\\et\u00E9\n\x01\x7F "); },
       "/api/sso/client-session", "{\"ticket\":\" ti\\\"ck\\\\et\u00E9\\n\\u0001\x7F \"}", ""},
      {"refresh", [](const auto& c) { (void)refresh_session(c, "refresh/token+=\t"); },
       "/api/auth/refresh", R"({"refreshToken":"refresh/token+=\t"})", ""},
      {"logout", [](const auto& c) { send_logout(c, "old-refresh"); }, "/api/auth/logout",
       R"({"everywhere":true,"refreshToken":"old-refresh"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send(*client_);
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    const SeenRequest& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.header("Host"), "panel.kavro.ir");
    EXPECT_EQ(request.header("User-Agent"), "KavroDesktop-Signin/0.1.0");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Counts bytes, so the two-byte character in the client session ticket adds two.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(c.body.size()));
    // An absent header reads as empty, but so does a repeated one. The comparison of names below
    // tells the two apart.
    EXPECT_EQ(request.header("Authorization"), c.authorization);
    // The full list in sorted order, so a header added by the HTTP library fails the test as well.
    // "authorization" belongs right after "accept", hence the insertion at index 1.
    std::vector<std::string> names{"accept", "content-length", "content-type", "host",
                                   "user-agent"};
    if (!c.authorization.empty()) names.insert(names.begin() + 1, "authorization");
    EXPECT_EQ(request.header_names(), names);
    next_case();
  }
}

TEST_F(PanelServer, AccessTokenStandsInTheAuthorizationHeaderUnchanged) {
  serve();
  reply_with({200, kEveryMember});
  // "Bearer " ends in one space and the first token starts with two, which gives three in the
  // expected header. The tab is the one control character that passes here.
  const struct {
    const char* name;
    std::string token;
    std::string header;
  } cases[] = {
      // A field value's trailing white space is not part of it for any HTTP reader, the
      // stub's included; the leading and inner spaces must arrive.
      {"spaces_around", "  spaced  token  ", "Bearer   spaced  token"},
      {"tab_inside", "tab\tinside", "Bearer tab\tinside"},
      {"non_ascii", "jeton-\u00E9", "Bearer jeton-\u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(mint_ticket(*client_, c.token).has_value());
    const auto requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().header("Authorization"), c.header);
    next_case();
  }
}

// A line break inside a header value would end the header and let the rest of the token become a
// header of its own, as the second row spells out.
TEST_F(PanelServer, AccessTokenWithAControlCharacterIsNeverSent) {
  serve();
  reply_with({200, kEveryMember});
  // The NUL row passes its length of 6, since without it the string would end after "tok" and be a
  // sendable token.
  const struct {
    const char* name;
    std::string token;
  } cases[] = {
      {"line_feed_at_end", "token\n"},
      {"carriage_return_line_feed_inside", "tok\r\nX-Injected: 1"},
      {"delete", "tok\x7F"},
      {"nul", std::string("tok\0en", 6)},
      {"escape", "\x1B[0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ticket = mint_ticket(*client_, c.token);
    ASSERT_FALSE(ticket.has_value());
    EXPECT_EQ(ticket.error(), ServerFailure::Offline);
    // The ticket request folds this into Offline, the same as a lost connection. The lower layer
    // names the real cause.
    auto reply = client_->post_json("/api/sso/ticket", "{}", c.token);
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error(), SendFailure::UnsendableHeader);
    // Nothing may be recorded in any row, so the loop needs no next_case between them.
    EXPECT_TRUE(seen().empty());
  }
}

TEST_F(PanelServer, TokenThatIsNotUtf8TextIsNeverSent) {
  serve();
  reply_with({200, kEveryMember});
  // Byte 0xC3 opens a two-byte UTF-8 sequence, and "(" cannot continue it. These three requests
  // carry the token in their JSON body, which has to be valid UTF-8.
  const std::string broken = "ref\xC3(resh";
  EXPECT_EQ(refresh_session(*client_, broken).error(), ServerFailure::Offline);
  EXPECT_EQ(exchange_client_session(*client_, broken).error(), ServerFailure::Offline);
  send_logout(*client_, broken);
  EXPECT_TRUE(seen().empty());
}

}  // namespace
}  // namespace kavro::signin::testing
