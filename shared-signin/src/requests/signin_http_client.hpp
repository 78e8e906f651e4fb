#pragma once
// The blocking HTTPS client of the shared sign-in. Each request runs in two timed
// phases: the reply head must arrive within 8 s of the send, and a body that the caller
// reads gets its own 8 s from the moment the reading starts. The transfer itself is the
// platform's (requests/<platform>/); this front checks the input and keeps the settings.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::signin {

// Why no reply head arrived.
enum class SendFailure {
  UnsendableHeader,  // a header value held a control character; nothing was sent
  Transport,         // resolving, connecting, TLS or the connection itself failed
  NoReplyHead,       // the reply head did not arrive in time
};

// Why a reply body could not be read.
enum class BodyFailure {
  TimedOut,  // not complete within its own time limit
  TooLarge,  // more than kMaxReplyBody bytes
  Broken,    // the connection failed while the body was read
};

// One request in flight, defined by the platform's transfer.
struct Transfer;
struct TransferRelease {
  void operator()(Transfer* transfer) const;
};
using TransferPtr = std::unique_ptr<Transfer, TransferRelease>;

// The head of a reply, with its body still on the wire. Dropping it closes the
// connection without reading the body.
class HttpReply {
 public:
  HttpReply(TransferPtr transfer, std::chrono::milliseconds body_timeout);

  long status() const;

  // Reads the whole body and consumes the reply; the time limit is counted from this
  // call.
  kavro::expected<std::string, BodyFailure> read_body() &&;

 private:
  TransferPtr transfer_;
  std::chrono::milliseconds body_timeout_;
};

struct ClientSettings {
  std::string user_agent;
  std::chrono::milliseconds connect_timeout{};
  std::chrono::milliseconds head_timeout{};
  std::chrono::milliseconds body_timeout{};
};

class SigninHttpClient {
 public:
  // Replies larger than this are refused while they arrive, so a hostile server cannot
  // make the client hold more.
  static constexpr std::size_t kMaxReplyBody = std::size_t{1} << 20;

  explicit SigninHttpClient(ClientSettings settings);

  // POSTs `body_json` to the sign-in base address followed by `path`, with
  // Content-Type "application/json" and, when `bearer` is given, the header
  // "Authorization: Bearer " followed by it unchanged. Blocks until the reply head has
  // arrived or a time-out has passed. Safe to call from any thread.
  kavro::expected<HttpReply, SendFailure> post_json(
      std::string_view path, std::string_view body_json,
      std::optional<std::string_view> bearer = std::nullopt) const;

 private:
  ClientSettings settings_;
};

// The client with the sign-in settings: its user agent, connect time-out 4 s, reply head
// within 8 s, body within another 8 s.
std::shared_ptr<SigninHttpClient> signin_http_client();

}  // namespace kavro::signin
