#include "kavro/signin/sign_out_shared.hpp"

#include <limits>

#include "kavro/platform/files.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "lock/device_lock.hpp"
#include "marker/write_signed_out_at.hpp"
#include "record/now_ms.hpp"
#include "requests/sso_requests.hpp"
#include "signout/next_signed_out_at.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::signin {
namespace {

// A marker that cannot be written only keeps the other applications from learning of
// the sign-out; the sign-out itself has happened.
void stamp_signed_out_marker(const std::filesystem::path& dir) {
  (void)platform::create_private_directories(dir);
  const std::int64_t now = now_ms();
  (void)write_signed_out_at(dir, next_signed_out_at(read_signed_out_at(dir), now));
}

kavro::expected<bool, SigninError> sign_out_under_lock(const SigninContext& ctx) {
  auto record = load_shared_record(ctx);
  if (!record) return kavro::unexpected(SigninError::no_vault());
  // The outcome of the logout request changes nothing: the record goes either way.
  if (*record && ctx.client) send_logout(*ctx.client, (*record)->refresh_token);
  if (!delete_shared_record(ctx)) return kavro::unexpected(SigninError::no_vault());
  stamp_signed_out_marker(ctx.dir);
  return record->has_value();
}

}  // namespace

std::int64_t next_signed_out_at(std::int64_t previous, std::int64_t now) {
  if (previous == std::numeric_limits<std::int64_t>::max()) return now;
  return previous + 1 > now ? previous + 1 : now;
}

kavro::expected<bool, SigninError> sign_out_shared(const SigninContext& ctx) {
  auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
  if (!lock) return kavro::unexpected(SigninError::busy());
  auto result = sign_out_under_lock(ctx);
  release_device_lock(*lock);
  return result;
}

}  // namespace kavro::signin
