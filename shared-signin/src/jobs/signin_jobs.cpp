#include "kavro/signin/signin_jobs.hpp"

#include <string_view>
#include <utility>

#include "kavro/base/unicode.hpp"
#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/sign_out_shared.hpp"
#include "kavro/signin/signin_error.hpp"
#include "kavro/signin/signin_log.hpp"
#include "lock/device_lock.hpp"
#include "record/shared_record.hpp"
#include "requests/server_failure.hpp"
#include "requests/sso_requests.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::signin {
namespace {

using Outcome = kavro::expected<bool, SigninError>;

SigninError from_server(ServerFailure failure) {
  switch (failure) {
    case ServerFailure::Refused: return SigninError::refused();
    case ServerFailure::Offline: return SigninError::other("unavailable");
    case ServerFailure::Malformed: return SigninError::other("bad-reply");
  }
  return SigninError::other("bad-reply");
}

bool is_blank(std::string_view text) {
  return is_valid_utf8(text) && trim_white_space(text).empty();
}

// The session's id and refresh token as the new shared record, replacing the old one.
Outcome store_session(const SigninContext& ctx, const ClientSession& session) {
  auto record = new_shared_record(session.user_id, session.refresh_token);
  if (!record) return kavro::unexpected(SigninError::no_vault());
  if (!store_shared_record(ctx, shared_record_json(*record))) {
    return kavro::unexpected(SigninError::no_vault());
  }
  return true;
}

Outcome adopt_under_lock(const SigninContext& ctx, std::string_view ticket) {
  auto session = exchange_client_session(*ctx.client, ticket);
  if (!session) return kavro::unexpected(from_server(session.error()));
  return store_session(ctx, *session);
}

Outcome mint_under_lock(const SigninContext& ctx, std::string_view access_token) {
  auto ticket = mint_ticket(*ctx.client, access_token);
  if (!ticket) return kavro::unexpected(from_server(ticket.error()));
  return adopt_under_lock(ctx, *ticket);
}

// Runs `work` holding the device lock, which is released before anything is logged.
template <class Work>
Outcome under_lock(const SigninContext& ctx, Work work) {
  auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
  if (!lock) return kavro::unexpected(SigninError::busy());
  Outcome outcome = work();
  release_device_lock(*lock);
  return outcome;
}

JobResult logged(std::string_view job, Outcome outcome, std::string_view success) {
  if (!outcome) {
    std::string word = outcome.error().word();
    signin_log(std::string(job) + ": " + word);
    return kavro::unexpected(std::move(word));
  }
  signin_log(std::string(job) + ": " + std::string(success));
  return *outcome;
}

}  // namespace

JobResult mint_job(std::filesystem::path dir, std::string access_token) {
  const SigninContext ctx = new_signin_context(std::move(dir));
  // A blank token is refused before the lock; the token itself is sent as it came.
  Outcome outcome = is_blank(access_token)
                        ? Outcome(kavro::unexpected(SigninError::other("bad-token")))
                        : under_lock(ctx, [&] { return mint_under_lock(ctx, access_token); });
  return logged("mint", std::move(outcome), "shared record written");
}

JobResult adopt_job(std::filesystem::path dir, std::string ticket) {
  const SigninContext ctx = new_signin_context(std::move(dir));
  Outcome outcome = is_blank(ticket)
                        ? Outcome(kavro::unexpected(SigninError::other("bad-ticket")))
                        : under_lock(ctx, [&] { return adopt_under_lock(ctx, ticket); });
  return logged("adopt", std::move(outcome), "shared record written");
}

JobResult forget_job(std::filesystem::path dir) {
  const SigninContext ctx = new_signin_context(std::move(dir));
  Outcome outcome = sign_out_shared(ctx);
  const bool removed = outcome && *outcome;
  return logged("forget", std::move(outcome), removed ? "record removed" : "no record");
}

}  // namespace kavro::signin
