#include "record/shared_record.hpp"

#include <nlohmann/json.hpp>

#include "record/now_ms.hpp"

namespace kavro::signin {
namespace {

constexpr std::size_t kMaxUserIdBytes = 64;
constexpr std::size_t kMinTokenBytes = 16;
constexpr std::size_t kMaxTokenBytes = 4096;

bool is_ascii_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_user_id_byte(char c) { return is_ascii_alnum(c) || c == '_' || c == '-'; }

bool is_token_byte(char c) {
  switch (c) {
    case '+': case '-': case '.': case '/': case '=': case '_': case '~':
      return true;
    default:
      return is_ascii_alnum(c);
  }
}

// Valid records never need escapes; a record built by hand with other bytes still
// yields well-formed JSON rather than broken text.
std::string json_string(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

CredentialIds credential_ids() { return {"ir.kavro.desktop.signin", "shared"}; }

bool is_token_text(std::string_view text) {
  for (char c : text) {
    if (!is_token_byte(c)) return false;
  }
  return true;
}

bool record_fields_valid(std::string_view user_id, std::string_view refresh_token) {
  if (user_id.empty() || user_id.size() > kMaxUserIdBytes) return false;
  for (char c : user_id) {
    if (!is_user_id_byte(c)) return false;
  }
  if (refresh_token.size() < kMinTokenBytes || refresh_token.size() > kMaxTokenBytes) return false;
  return is_token_text(refresh_token);
}

bool is_valid_record(const SharedRecord& record) {
  return record.v == 1 && record_fields_valid(record.user_id, record.refresh_token);
}

std::optional<SharedRecord> new_shared_record(std::string_view user_id,
                                              std::string_view refresh_token) {
  if (!record_fields_valid(user_id, refresh_token)) return std::nullopt;
  return SharedRecord{1, std::string(user_id), std::string(refresh_token), now_ms()};
}

std::string shared_record_json(const SharedRecord& record) {
  std::string text = "{\"v\":";
  text += std::to_string(record.v);
  text += ",\"user_id\":";
  text += json_string(record.user_id);
  text += ",\"refresh_token\":";
  text += json_string(record.refresh_token);
  text += ",\"updated_at\":";
  text += std::to_string(record.updated_at);
  text += '}';
  return text;
}

}  // namespace kavro::signin
