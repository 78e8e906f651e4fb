#pragma once
// The shared sign-in record: who is signed in on this machine for all of the maker's
// desktop applications, and the refresh token that renews the session. Its text form is
// a contract between independently built programs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavro::signin {

struct SharedRecord {
  std::uint8_t v = 1;
  std::string user_id;
  std::string refresh_token;
  std::int64_t updated_at = 0;

  bool operator==(const SharedRecord&) const = default;
};

// The credential store's service and user name of the shared record's entry.
struct CredentialIds {
  std::string service;
  std::string user;
};
CredentialIds credential_ids();

// True when every byte is one of the refresh token's characters; the empty text passes.
bool is_token_text(std::string_view text);

// The id and token checks, in their fixed order: id length, id bytes, token length,
// token bytes.
bool record_fields_valid(std::string_view user_id, std::string_view refresh_token);

// A record that may exist: version 1 and valid fields. The time is not checked.
bool is_valid_record(const SharedRecord& record);

// A record stamped with the current time, or nullopt when either value fails its check.
std::optional<SharedRecord> new_shared_record(std::string_view user_id,
                                              std::string_view refresh_token);

// The compact text form: {"v":1,"user_id":"…","refresh_token":"…","updated_at":…}.
std::string shared_record_json(const SharedRecord& record);

}  // namespace kavro::signin
