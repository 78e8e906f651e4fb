#include "requests/signin_http_client.hpp"

#include <algorithm>
#include <utility>

#include "requests/http_transfer.hpp"
#include "requests/sign_in_base.hpp"

namespace kavro::signin {
namespace {

using Clock = std::chrono::steady_clock;

// Header values go to the wire as they are, so a line break would start a new header;
// such a value is refused before anything is sent.
bool is_sendable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

}  // namespace

HttpReply::HttpReply(TransferPtr transfer, std::chrono::milliseconds body_timeout)
    : transfer_(std::move(transfer)), body_timeout_(body_timeout) {}

long HttpReply::status() const { return transfer_ ? transfer_status(*transfer_) : 0; }

kavro::expected<std::string, BodyFailure> HttpReply::read_body() && {
  const TransferPtr transfer = std::move(transfer_);
  if (!transfer) return kavro::unexpected(BodyFailure::Broken);
  return read_transfer_body(*transfer, Clock::now() + body_timeout_);
}

SigninHttpClient::SigninHttpClient(ClientSettings settings) : settings_(std::move(settings)) {}

kavro::expected<HttpReply, SendFailure> SigninHttpClient::post_json(
    std::string_view path, std::string_view body_json,
    std::optional<std::string_view> bearer) const {
  if (bearer && !is_sendable_header_value(*bearer)) {
    return kavro::unexpected(SendFailure::UnsendableHeader);
  }
  const auto head_deadline = Clock::now() + settings_.head_timeout;
  PostRequest request;
  request.url = signin_base_address() + std::string(path);
  request.body.assign(body_json);
  request.headers.push_back("Content-Type: application/json");
  if (bearer) request.headers.push_back("Authorization: Bearer " + std::string(*bearer));
  request.settings = &settings_;
  auto transfer = send_post(request, head_deadline);
  if (!transfer) return kavro::unexpected(transfer.error());
  return HttpReply(std::move(*transfer), settings_.body_timeout);
}

std::shared_ptr<SigninHttpClient> signin_http_client() {
  using std::chrono::seconds;
  return std::make_shared<SigninHttpClient>(ClientSettings{
      .user_agent = "KavroDesktop-Signin/0.1.0",
      .connect_timeout = seconds(4),
      .head_timeout = seconds(8),
      .body_timeout = seconds(8),
  });
}

}  // namespace kavro::signin
