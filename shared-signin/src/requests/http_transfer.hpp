#pragma once
// What a platform's HTTPS transfer provides to the sign-in client. One file per platform
// implements it (requests/linux/, requests/windows/); CMake picks the file. That file also
// defines `struct Transfer` and `TransferRelease::operator()`.
#include <chrono>
#include <string>
#include <vector>

#include "kavro/base/expected.hpp"
#include "requests/signin_http_client.hpp"

namespace kavro::signin {

struct PostRequest {
  std::string url;   // https only; redirects are never followed
  std::string body;  // sent as it is
  // Whole header lines ("Name: value"), already checked to hold no line break.
  std::vector<std::string> headers;
  const ClientSettings* settings = nullptr;
};

// Sends the POST and waits until its reply head has arrived (any status of 200 or more)
// or `head_deadline` has passed. Peers are always verified. Nothing outlives the
// deadline: a name lookup still waiting for a silent name server is given up.
kavro::expected<TransferPtr, SendFailure> send_post(
    const PostRequest& request, std::chrono::steady_clock::time_point head_deadline);

long transfer_status(const Transfer& transfer);

// Reads the rest of the body, at most SigninHttpClient::kMaxReplyBody bytes, until
// `deadline`.
kavro::expected<std::string, BodyFailure> read_transfer_body(
    Transfer& transfer, std::chrono::steady_clock::time_point deadline);

}  // namespace kavro::signin
