#include "kavro/signin/new_signin_context.hpp"

#include "record/shared_record.hpp"
#include "requests/signin_http_client.hpp"

namespace kavro::signin {

SigninContext new_signin_context(std::filesystem::path dir) {
  auto ids = credential_ids();
  return SigninContext{std::move(ids.service), std::move(ids.user), std::move(dir),
                       std::chrono::milliseconds(3000), signin_http_client()};
}

}  // namespace kavro::signin
