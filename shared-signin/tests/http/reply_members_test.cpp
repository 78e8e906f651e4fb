// How a 2xx reply's body becomes a result or Malformed.
#include <string>

#include "panel_stub.hpp"
#include "requests/sso_requests.hpp"

namespace kavro::signin::testing {
namespace {

// One row of a reply table, where T is the value a request yields on success. The expected field
// holds either that value or a failure, so good and bad replies share one table and one EXPECT_EQ,
// which compares the value as well as the fact of success.
template <class T>
struct ReplyCase {
  // Goes into SCOPED_TRACE. The loops go on after a failed EXPECT_EQ, so the name is what tells
  // which rows failed.
  const char* name;
  CannedReply reply;
  kavro::expected<T, ServerFailure> expected;
};

// T has to be spelled out at each call, since there is no argument to deduce it from.
template <class T>
kavro::expected<T, ServerFailure> malformed() {
  return kavro::unexpected(ServerFailure::Malformed);
}

// The count is of copies, not bytes: eight copies of a two-byte character give 16 bytes. Zero
// copies give an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

// The minimum applies to the decoded ticket, in bytes. Eight two-byte characters make 16 and pass,
// while seven of them plus "x" make 15 and fail.
TEST_F(PanelServer, TicketReplyNeedsATicketOfSixteenBytesOrMore) {
  serve();
  // Expected for the raw and the escaped spelling alike. The escaped row has 48 characters in the
  // JSON source but decodes to the same 16 bytes, so a length taken before decoding would be the
  // wrong one.
  const std::string eight_e_acute = repeated("\u00E9", 8);
  using Ticket = std::string;
  // The body must be exactly one JSON object with nothing but white space around it. A trailing
  // NUL counts as extra text. Those rows append it to a std::string, because a literal converted
  // from a plain char pointer would end at the NUL and turn the row into a valid reply. The nested
  // row is 200,000 bytes, under the size limit, so it reaches the parser and shows that deep
  // nesting ends in Malformed rather than an exhausted stack.
  const ReplyCase<Ticket> cases[] = {
      {"sixteen_ascii", {200, R"({"ticket":"0123456789abcdef"})"}, "0123456789abcdef"},
      {"fifteen_ascii", {200, R"({"ticket":"0123456789abcde"})"}, malformed<Ticket>()},
      {"eight_two_byte_characters", {200, "{\"ticket\":\"" + eight_e_acute + "\"}"},
       eight_e_acute},
      {"escaped_two_byte_characters",
       {200, R"({"ticket":"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"})"},
       eight_e_acute},
      {"fifteen_bytes_of_non_ascii",
       {200, "{\"ticket\":\"" + repeated("\u00E9", 7) + "x\"}"}, malformed<Ticket>()},
      {"long_with_any_characters", {200, R"({"ticket":"a b/c+d=e?f&g#h%i\"j"})"},
       "a b/c+d=e?f&g#h%i\"j"},
      {"number", {200, R"({"ticket":1234567890123456789})"}, malformed<Ticket>()},
      {"null_member", {200, R"({"ticket":null})"}, malformed<Ticket>()},
      {"missing", {200, R"({"tickets":"0123456789abcdef"})"}, malformed<Ticket>()},
      {"other_members_ignored", {200, R"({"a":[1,{}],"ticket":"0123456789abcdef","b":null})"},
       "0123456789abcdef"},
      {"white_space_around", {200, " \r\n\t{\"ticket\" : \"0123456789abcdef\"}\n "},
       "0123456789abcdef"},
      {"other_2xx_status", {201, R"({"ticket":"0123456789abcdef"})"}, "0123456789abcdef"},
      {"no_content", {204, ""}, malformed<Ticket>()},
      {"empty_body", {200, ""}, malformed<Ticket>()},
      {"null_body", {200, "null"}, malformed<Ticket>()},
      {"html_page", {200, "<!doctype html><html><body>Sign in</body></html>", "text/html"},
       malformed<Ticket>()},
      {"array", {200, R"([{"ticket":"0123456789abcdef"}])"}, malformed<Ticket>()},
      {"string_body", {200, R"("0123456789abcdef")"}, malformed<Ticket>()},
      {"text_after_the_value", {200, R"({"ticket":"0123456789abcdef"} x)"}, malformed<Ticket>()},
      {"two_values", {200, R"({"ticket":"0123456789abcdef"}{})"}, malformed<Ticket>()},
      {"nul_and_more_after_the_value",
       {200, std::string(R"({"ticket":"0123456789abcdef"})") + '\0' + "{\"x\":1}"},
       malformed<Ticket>()},
      {"nul_after_the_value", {200, std::string(R"({"ticket":"0123456789abcdef"})") + '\0'},
       malformed<Ticket>()},
      {"byte_order_mark", {200, "\xEF\xBB\xBF{\"ticket\":\"0123456789abcdef\"}"},
       malformed<Ticket>()},
      {"invalid_utf8_in_string", {200, "{\"ticket\":\"0123456789abcdef\xFF\"}"},
       malformed<Ticket>()},
      {"truncated", {200, R"({"ticket":"0123456789abcdef")"}, malformed<Ticket>()},
      {"deeply_nested", {200, repeated("[", 100000) + repeated("]", 100000)},
       malformed<Ticket>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the request, since the stub answers with whatever reply is current when
    // the request arrives.
    reply_with(c.reply);
    EXPECT_EQ(mint_ticket(*client_, "access"), c.expected);
    next_case();
  }
}

// The two kinds of member follow different rules: user.id must be a string that is not empty,
// while the tokens need only be strings, so "" is accepted for both.
TEST_F(PanelServer, ClientSessionReplyNeedsAUserIdAndBothTokens) {
  serve();
  // The failing rows with an object body each spoil one thing in an otherwise complete reply, so a
  // failure points at one check. Values are not converted: an id of 42 is Malformed, not "42". An
  // id at the top level does not stand in for the one inside user.
  const ReplyCase<ClientSession> cases[] = {
      {"complete", {200, R"({"user":{"id":"u-1","name":"x"},"token":"acc","refreshToken":"ref"})"},
       ClientSession{"u-1", "acc", "ref"}},
      {"empty_tokens", {200, R"({"user":{"id":"u"},"token":"","refreshToken":""})"},
       ClientSession{"u", "", ""}},
      {"empty_id", {200, R"({"user":{"id":""},"token":"a","refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"numeric_id", {200, R"({"user":{"id":42},"token":"a","refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"id_missing", {200, R"({"user":{},"token":"a","refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"user_not_an_object", {200, R"({"user":"u","token":"a","refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"id_at_top_level", {200, R"({"id":"u","token":"a","refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"token_missing", {200, R"({"user":{"id":"u"},"refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"token_number", {200, R"({"user":{"id":"u"},"token":1,"refreshToken":"r"})"},
       malformed<ClientSession>()},
      {"refresh_token_null", {200, R"({"user":{"id":"u"},"token":"a","refreshToken":null})"},
       malformed<ClientSession>()},
      {"null_body", {200, "null"}, malformed<ClientSession>()},
      {"no_content", {204, ""}, malformed<ClientSession>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply_with(c.reply);
    EXPECT_EQ(exchange_client_session(*client_, "0123456789abcdef"), c.expected);
    next_case();
  }
}

// A reply that lacks the refresh token fails as a whole. The token that was sent is not carried
// over into the result, so a caller never gets a half-renewed pair.
TEST_F(PanelServer, RefreshReplyNeedsBothTokensAsStrings) {
  serve();
  // The values "acc" and "ref" differ so that swapped members would show. A user object in the
  // reply is ignored here, unlike in the client session reply.
  const ReplyCase<RefreshedTokens> cases[] = {
      {"complete", {200, R"({"token":"acc","refreshToken":"ref","user":{"id":"u"}})"},
       RefreshedTokens{"acc", "ref"}},
      {"empty_strings", {200, R"({"token":"","refreshToken":""})"}, RefreshedTokens{"", ""}},
      {"refresh_token_missing", {200, R"({"token":"acc"})"}, malformed<RefreshedTokens>()},
      {"refresh_token_null", {200, R"({"token":"acc","refreshToken":null})"},
       malformed<RefreshedTokens>()},
      {"token_missing", {200, R"({"refreshToken":"ref"})"}, malformed<RefreshedTokens>()},
      {"token_number", {200, R"({"token":7,"refreshToken":"ref"})"},
       malformed<RefreshedTokens>()},
      {"html_page", {200, "<html></html>", "text/html"}, malformed<RefreshedTokens>()},
      {"no_content", {204, ""}, malformed<RefreshedTokens>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply_with(c.reply);
    EXPECT_EQ(refresh_session(*client_, "stored-refresh-token"), c.expected);
    next_case();
  }
}

// The limit is inclusive and covers the whole body, JSON punctuation included. Both framings are
// tried because a chunked reply announces no length, so its size can be known only by counting
// while it is read.
TEST_F(PanelServer, ReplyBodyOverOneMebibyteIsMalformed) {
  serve();
  // The head is 11 bytes and the tail 2, so the ticket that fills a body of exactly the limit is
  // 13 bytes shorter than the limit.
  const std::string head = R"({"ticket":")";
  const std::string tail = R"("})";
  const std::size_t limit = SigninHttpClient::kMaxReplyBody;
  const std::string at_limit = head + std::string(limit - head.size() - tail.size(), 'a') + tail;
  // One byte more than the limit, still well-formed JSON with a long enough ticket, so size is the
  // one reason left to reject it.
  const std::string over_limit =
      head + std::string(limit + 1 - head.size() - tail.size(), 'a') + tail;
  for (HeldBody held : {HeldBody::None, HeldBody::Chunked}) {
    SCOPED_TRACE(held == HeldBody::None ? "with length" : "chunked");
    reply_with({200, at_limit, "application/json", held});
    const auto accepted = mint_ticket(*client_, "access");
    // Stops the test here on failure, because the next line reads the ticket's size through the
    // result.
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->size(), limit - head.size() - tail.size());
    next_case();

    reply_with({200, over_limit, "application/json", held});
    EXPECT_EQ(mint_ticket(*client_, "access").error(), ServerFailure::Malformed);
    // The ticket request reports just Malformed, which bad JSON would give too. Going one layer
    // down shows the cause: sending succeeds once the head has arrived, and the size is judged
    // when the body is read.
    auto reply = client_->post_json("/api/sso/ticket", "{}");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(std::move(*reply).read_body().error(), BodyFailure::TooLarge);
    next_case();
  }
}

}  // namespace
}  // namespace kavro::signin::testing
