#pragma once
// The credential-store entry that holds the shared record, and the failure of a store call.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/platform/credential_store.hpp"
#include "kavro/signin/signin_context.hpp"

namespace kavro::signin {

// The credential store's description of what went wrong. Callers never show or log it.
struct StoreFailure {
  std::string text;
};

// The most a record text may take in the store: 2,560 bytes of UTF-16 little-endian, the
// limit of the Windows credential store, so that every platform accepts the same records.
inline constexpr std::size_t kMaxCredentialBlobBytes = 2560;

// The size of `text` (UTF-8) once encoded as UTF-16; nullopt when it is not valid UTF-8.
std::optional<std::size_t> utf16_blob_bytes(std::string_view text);

// A handle of the entry named by a context's service and user. Opening it reads nothing.
class CredentialEntry {
 public:
  CredentialEntry(std::string service, std::string user,
                  std::unique_ptr<platform::CredentialStore> store);

  const std::string& service() const { return service_; }
  const std::string& user() const { return user_; }
  platform::CredentialStore& store() { return *store_; }

 private:
  std::string service_;
  std::string user_;
  std::unique_ptr<platform::CredentialStore> store_;
};

kavro::expected<CredentialEntry, StoreFailure> credential_entry(const SigninContext& ctx);

// The failure text of a platform store error.
StoreFailure store_failure(const platform::StoreError& error);

}  // namespace kavro::signin
