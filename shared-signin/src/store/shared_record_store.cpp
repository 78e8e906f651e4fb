/*
 * Each call opens the entry anew from the context, runs one platform operation and maps its error
 * through store_failure. Nothing is cached between calls, so a load sees what the store holds at
 * that moment.
 */
#include "store/shared_record_store.hpp"

#include "record/record_reader.hpp"

namespace kavro::signin {

kavro::expected<std::optional<SharedRecord>, StoreFailure> load_shared_record(
    const SigninContext& ctx) {
  auto entry = credential_entry(ctx);
  if (!entry) return kavro::unexpected(std::move(entry.error()));
  auto secret = entry->store().read(entry->service(), entry->user());
  if (!secret) return kavro::unexpected(store_failure(secret.error()));
  // An absent entry is a success holding nullopt, which lets callers tell "no record" from "no
  // store".
  if (!secret->has_value()) return std::optional<SharedRecord>{};
  return read_record_text(**secret);
}

kavro::expected<void, StoreFailure> store_shared_record(const SigninContext& ctx,
                                                        std::string_view text) {
  auto entry = credential_entry(ctx);
  if (!entry) return kavro::unexpected(std::move(entry.error()));
  auto blob_bytes = utf16_blob_bytes(text);
  if (!blob_bytes) return kavro::unexpected(StoreFailure{"the record text is not valid UTF-8"});
  // The limit applies to the UTF-16 size, not to text.size(): 1,280 ASCII characters make exactly
  // 2,560 bytes and pass, one more fails.
  if (*blob_bytes > kMaxCredentialBlobBytes) {
    return kavro::unexpected(StoreFailure{"the record text exceeds the credential size limit"});
  }
  auto written = entry->store().write(entry->service(), entry->user(), text);
  if (!written) return kavro::unexpected(store_failure(written.error()));
  return {};
}

kavro::expected<void, StoreFailure> delete_shared_record(const SigninContext& ctx) {
  auto entry = credential_entry(ctx);
  if (!entry) return kavro::unexpected(std::move(entry.error()));
  auto removed = entry->store().remove(entry->service(), entry->user());
  if (!removed) return kavro::unexpected(store_failure(removed.error()));
  return {};
}

}  // namespace kavro::signin
