/*
 * Opens the credential-store entry named by a context, measures record text against the store's
 * limit and turns platform errors into failure texts. Names are checked before the platform store
 * is opened, so a bad context fails without touching it.
 */
#include "store/credential_entry.hpp"

#include <optional>

#include "kavro/base/unicode.hpp"

namespace kavro::signin {

// Validity comes first because the lossy decoder would accept broken input too. Code points above
// U+FFFF take a surrogate pair: "a" followed by U+1F600 is 1 + 2 = 3 units, so 6 bytes. No
// terminator is counted.
std::optional<std::size_t> utf16_blob_bytes(std::string_view text) {
  if (!kavro::is_valid_utf8(text)) return std::nullopt;
  std::size_t units = 0;
  for (char32_t c : kavro::decode_utf8_lossy(text)) units += c > 0xFFFF ? 2 : 1;
  return units * 2;
}

// Takes ownership of the store, which must not be null because store() dereferences it.
CredentialEntry::CredentialEntry(std::string service, std::string user,
                                 std::unique_ptr<platform::CredentialStore> store)
    : service_(std::move(service)), user_(std::move(user)), store_(std::move(store)) {}

kavro::expected<CredentialEntry, StoreFailure> credential_entry(const SigninContext& ctx) {
  if (ctx.service.empty() || ctx.user.empty()) {
    return kavro::unexpected(StoreFailure{"the credential entry needs a service and a user name"});
  }
  if (!kavro::is_valid_utf8(ctx.service) || !kavro::is_valid_utf8(ctx.user)) {
    return kavro::unexpected(StoreFailure{"the credential names are not valid UTF-8"});
  }
  return CredentialEntry(ctx.service, ctx.user, platform::os_credential_store());
}

StoreFailure store_failure(const platform::StoreError& error) {
  std::string what;
  switch (error.kind) {
    case platform::StoreError::Kind::Unavailable: what = "credential store unavailable"; break;
    case platform::StoreError::Kind::TimedOut: what = "credential store gave no answer in time"; break;
    case platform::StoreError::Kind::BadSecret: what = "stored secret is not valid text"; break;
    case platform::StoreError::Kind::TooLarge: what = "text too large for the credential store"; break;
    case platform::StoreError::Kind::BadInput: what = "credential store refused the input"; break;
  }
  if (!error.detail.empty()) what += ": " + error.detail;
  return StoreFailure{std::move(what)};
}

}  // namespace kavro::signin
