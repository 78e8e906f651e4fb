/*
 * Turns a start address into a ticket hand-off address, or gives it back unchanged when shared
 * sign-in is off or the renewal fails. With the device lock held, the stored refresh token is
 * traded for new tokens, the new record is stored, and only then is a ticket requested. A failure
 * travels up as a short reason word that is logged and not returned to the caller.
 */
#include "kavro/signin/start_shared_session.hpp"

#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/signin/handoff.hpp"
#include "kavro/signin/last_seen_signed_out_at.hpp"
#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/shared_signin_switch.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "kavro/signin/signin_dir.hpp"
#include "kavro/signin/signin_log.hpp"
#include "lock/device_lock.hpp"
#include "record/shared_record.hpp"
#include "requests/sso_requests.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::signin {
namespace {

// The hand-off address, or the reason word of the own sign-in.
using Renewal = kavro::expected<std::string, std::string_view>;

// A refusal ends the shared session for every application: the record goes.
Renewal refused(const SigninContext& ctx) {
  (void)delete_shared_record(ctx);
  return kavro::unexpected("refused");
}

// The caller holds the device lock from the load to the store, so that no other lock holder spends
// the same refresh token in between. Reason words must be string literals, since the result keeps
// only a view of them.
Renewal renew_under_lock(const SigninContext& ctx, const std::string& start_address) {
  auto loaded = load_shared_record(ctx);
  if (!loaded) return kavro::unexpected("no-vault");
  if (!loaded->has_value()) return kavro::unexpected("no-record");
  const SharedRecord& record = **loaded;

  auto tokens = refresh_session(*ctx.client, record.refresh_token);
  if (!tokens) {
    if (tokens.error() == ServerFailure::Refused) return refused(ctx);
    // Failures other than a refusal leave the stored record in place, so a later start can try
    // again.
    return kavro::unexpected("offline");
  }
  auto renewed = new_shared_record(record.user_id, tokens->refresh_token);
  if (!renewed) return kavro::unexpected("no-vault");
  // Stored before the ticket request, so that an offline failure there still leaves the new
  // refresh token for the next start.
  if (!store_shared_record(ctx, shared_record_json(*renewed))) return kavro::unexpected("no-vault");

  auto ticket = mint_ticket(*ctx.client, tokens->token);
  if (!ticket) {
    if (ticket.error() == ServerFailure::Refused) return refused(ctx);
    return kavro::unexpected("offline");
  }
  // The next path comes from the start address only, never from the server.
  return session_handoff_url(*ticket, next_path(start_address));
}

Renewal renew(const SigninContext& ctx, const std::string& start_address) {
  auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
  if (!lock) return kavro::unexpected("busy");
  Renewal renewal = renew_under_lock(ctx, start_address);
  release_device_lock(*lock);
  return renewal;
}

}  // namespace

std::string start_shared_session(const std::string& start_address) {
  if (!shared_signin_enabled()) {
    signin_log("start: off");
    return start_address;
  }
  const SigninContext ctx = new_signin_context(signin_dir());
  // Runs before the lock is taken and whatever the renewal's outcome.
  swap_last_seen_signed_out_at(read_signed_out_at(ctx.dir));
  Renewal renewal = renew(ctx, start_address);
  if (!renewal) {
    signin_log("start: own sign-in (" + std::string(renewal.error()) + ")");
    return start_address;
  }
  signin_log("start: shared session \xE2\x86\x92 ticket hand-off");
  return std::move(*renewal);
}

}  // namespace kavro::signin
