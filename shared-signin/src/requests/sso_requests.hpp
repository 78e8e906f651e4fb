#pragma once
// The four sign-in requests to the panel server. Each is sent once, blocks its thread,
// and never logs or keeps the tokens and tickets it carries.
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "requests/client_session.hpp"
#include "requests/server_failure.hpp"
#include "requests/signin_http_client.hpp"

namespace kavro::signin {

struct RefreshedTokens {
  std::string token;
  std::string refresh_token;
  bool operator==(const RefreshedTokens&) const = default;
};

// The ticket request, authorised by `access_token` as it stands. A token holding a
// control character other than the tab is never sent: Offline.
kavro::expected<std::string, ServerFailure> mint_ticket(const SigninHttpClient& client,
                                                        std::string_view access_token);

kavro::expected<ClientSession, ServerFailure> exchange_client_session(
    const SigninHttpClient& client, std::string_view ticket);

// The refresh request; both tokens of the reply may be empty, the caller checks them.
kavro::expected<RefreshedTokens, ServerFailure> refresh_session(const SigninHttpClient& client,
                                                                std::string_view refresh_token);

// The logout request that ends the session everywhere. Its outcome is dropped and its
// reply body is never read.
void send_logout(const SigninHttpClient& client, std::string_view refresh_token);

}  // namespace kavro::signin
