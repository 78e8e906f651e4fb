#pragma once
// The operating system's credential store: one secret text per service and user name.
// Every call ends within its deadline, so a store that hangs or waits for an unlock
// prompt that never comes is reported as a failure instead of freezing the caller.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::platform {

struct StoreError {
  enum class Kind {
    Unavailable,  // the store cannot be reached or refused the call
    TimedOut,     // the store gave no answer within the deadline
    BadSecret,    // the stored secret is not valid text
    TooLarge,     // the text exceeds what the store can hold
    BadInput,     // a name or text that is not valid UTF-8, or an empty name
  };
  Kind kind = Kind::Unavailable;
  // The store's own description, for diagnosis only: callers never show or log it.
  std::string detail;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The entry's secret text; nullopt when there is no entry.
  virtual kavro::expected<std::optional<std::string>, StoreError> read(
      const std::string& service, const std::string& user) = 0;
  // Creates the entry or replaces its secret. The text must be valid UTF-8.
  virtual kavro::expected<void, StoreError> write(const std::string& service,
                                                  const std::string& user,
                                                  std::string_view text) = 0;
  // Removes the entry; an absent entry counts as removed.
  virtual kavro::expected<void, StoreError> remove(const std::string& service,
                                                   const std::string& user) = 0;
};

// Well under the 20 seconds after which a device lock counts as abandoned.
inline constexpr std::chrono::milliseconds kCredentialStoreDeadline{5000};

// The OS store (Secret Service on Linux). Safe to call from any thread; each store
// object is used by one thread at a time.
std::unique_ptr<CredentialStore> os_credential_store(
    std::chrono::milliseconds deadline = kCredentialStoreDeadline);

}  // namespace kavro::platform
