#include "kavro/platform/credential_store.hpp"

#include <windows.h>
#include <wincred.h>

#include <cstring>

#include "kavro/base/unicode.hpp"
#include "wide_text.hpp"

namespace kavro::platform {
namespace {

// The store's limit for a generic credential's secret.
constexpr std::size_t kMaxBlobBytes = 2560;

kavro::unexpected<StoreError> failure(StoreError::Kind kind, std::string detail) {
  return kavro::unexpected(StoreError{kind, std::move(detail)});
}

kavro::unexpected<StoreError> last_error() {
  return failure(StoreError::Kind::Unavailable, win::error_text(GetLastError()));
}

bool valid_names(const std::string& service, const std::string& user) {
  return !service.empty() && !user.empty() && service.find('\0') == std::string::npos &&
         user.find('\0') == std::string::npos && kavro::is_valid_utf8(service) &&
         kavro::is_valid_utf8(user);
}

// The maker's applications all name the entry "<user>.<service>".
std::wstring target_name(const std::string& service, const std::string& user) {
  return win::to_wide(user + "." + service);
}

struct CredFreer {
  void operator()(CREDENTIALW* credential) const { CredFree(credential); }
};

// Credential Manager answers from the local security service at once; there is no unlock
// prompt to wait for, so the calls need no deadline of their own.
class CredentialManagerStore final : public CredentialStore {
 public:
  kavro::expected<std::optional<std::string>, StoreError> read(const std::string& service,
                                                               const std::string& user) override {
    if (!valid_names(service, user)) return bad_names();
    CREDENTIALW* raw = nullptr;
    if (!CredReadW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0, &raw)) {
      if (GetLastError() == ERROR_NOT_FOUND) return std::optional<std::string>{};
      return last_error();
    }
    const std::unique_ptr<CREDENTIALW, CredFreer> credential(raw);
    const DWORD bytes = credential->CredentialBlobSize;
    if (bytes % 2 != 0) {
      return failure(StoreError::Kind::BadSecret, "the secret has an odd number of bytes");
    }
    // Little-endian code units, which is also this machine's order.
    std::wstring units(bytes / 2, L'\0');
    if (bytes > 0) std::memcpy(units.data(), credential->CredentialBlob, bytes);
    auto text = win::to_utf8(units);
    if (!text) return failure(StoreError::Kind::BadSecret, "the secret is not valid UTF-16");
    return std::optional<std::string>(std::move(*text));
  }

  kavro::expected<void, StoreError> write(const std::string& service, const std::string& user,
                                          std::string_view text) override {
    if (!valid_names(service, user)) return bad_names();
    if (!kavro::is_valid_utf8(text)) {
      return failure(StoreError::Kind::BadInput, "the text is not valid UTF-8");
    }
    std::wstring units = win::to_wide(text);
    const std::size_t bytes = units.size() * sizeof(wchar_t);
    if (bytes > kMaxBlobBytes) {
      return failure(StoreError::Kind::TooLarge, "the text exceeds 2,560 bytes of UTF-16");
    }
    std::wstring target = target_name(service, user);
    std::wstring user_name = win::to_wide(user);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user_name.data();
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    // No terminating zero: the blob is the text's code units only.
    credential.CredentialBlobSize = static_cast<DWORD>(bytes);
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(units.data());
    if (!CredWriteW(&credential, 0)) return last_error();
    return {};
  }

  kavro::expected<void, StoreError> remove(const std::string& service,
                                           const std::string& user) override {
    if (!valid_names(service, user)) return bad_names();
    if (CredDeleteW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0)) return {};
    if (GetLastError() == ERROR_NOT_FOUND) return {};
    return last_error();
  }

 private:
  static kavro::unexpected<StoreError> bad_names() {
    return failure(StoreError::Kind::BadInput,
                   "service and user names must be non-empty UTF-8 without NUL");
  }
};

}  // namespace

std::unique_ptr<CredentialStore> os_credential_store(std::chrono::milliseconds /*deadline*/) {
  return std::make_unique<CredentialManagerStore>();
}

}  // namespace kavro::platform
