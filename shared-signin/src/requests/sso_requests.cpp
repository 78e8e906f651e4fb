#include "requests/sso_requests.hpp"

#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "kavro/base/unicode.hpp"
#include "requests/classify_response.hpp"

namespace kavro::signin {
namespace {

using ordered_json = nlohmann::ordered_json;
using nlohmann::json;

// The body as compact JSON with its members in insertion order, or nothing when a text
// member is not UTF-8 (the JSON writer cannot put such a text on the wire unchanged).
std::optional<std::string> compact_body(const ordered_json& body) {
  for (const auto& member : body) {
    if (member.is_string() && !kavro::is_valid_utf8(member.get_ref<const std::string&>())) {
      return std::nullopt;
    }
  }
  return body.dump();
}

kavro::expected<json, ServerFailure> send_examined(const SigninHttpClient& client,
                                                   std::string_view path,
                                                   const ordered_json& body,
                                                   std::optional<std::string_view> bearer) {
  const auto text = compact_body(body);
  if (!text) return kavro::unexpected(ServerFailure::Offline);
  auto reply = client.post_json(path, *text, bearer);
  if (!reply) return kavro::unexpected(ServerFailure::Offline);
  return classify_response(std::move(*reply));
}

// The member `name` of `value` when `value` is an object holding it as a string.
const std::string* string_member(const json& value, const char* name) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(name);
  if (found == value.end() || !found->is_string()) return nullptr;
  return &found->get_ref<const std::string&>();
}

}  // namespace

kavro::expected<std::string, ServerFailure> mint_ticket(const SigninHttpClient& client,
                                                        std::string_view access_token) {
  ordered_json body = ordered_json::object();
  body["panel"] = "vorn-desktop";
  auto value = send_examined(client, "/api/sso/ticket", body, access_token);
  if (!value) return kavro::unexpected(value.error());
  const std::string* ticket = string_member(*value, "ticket");
  if (ticket == nullptr || ticket->size() < 16) return kavro::unexpected(ServerFailure::Malformed);
  return *ticket;
}

kavro::expected<ClientSession, ServerFailure> exchange_client_session(
    const SigninHttpClient& client, std::string_view ticket) {
  ordered_json body = ordered_json::object();
  body["ticket"] = std::string(ticket);
  auto value = send_examined(client, "/api/sso/client-session", body, std::nullopt);
  if (!value) return kavro::unexpected(value.error());
  const std::string* user_id = nullptr;
  if (value->is_object()) {
    if (const auto user = value->find("user"); user != value->end()) {
      user_id = string_member(*user, "id");
    }
  }
  const std::string* token = string_member(*value, "token");
  const std::string* refresh_token = string_member(*value, "refreshToken");
  if (user_id == nullptr || user_id->empty() || token == nullptr || refresh_token == nullptr) {
    return kavro::unexpected(ServerFailure::Malformed);
  }
  return ClientSession{*user_id, *token, *refresh_token};
}

kavro::expected<RefreshedTokens, ServerFailure> refresh_session(const SigninHttpClient& client,
                                                                std::string_view refresh_token) {
  ordered_json body = ordered_json::object();
  body["refreshToken"] = std::string(refresh_token);
  auto value = send_examined(client, "/api/auth/refresh", body, std::nullopt);
  if (!value) return kavro::unexpected(value.error());
  const std::string* token = string_member(*value, "token");
  const std::string* renewed = string_member(*value, "refreshToken");
  if (token == nullptr || renewed == nullptr) return kavro::unexpected(ServerFailure::Malformed);
  return RefreshedTokens{*token, *renewed};
}

void send_logout(const SigninHttpClient& client, std::string_view refresh_token) {
  ordered_json body = ordered_json::object();
  body["everywhere"] = true;
  body["refreshToken"] = std::string(refresh_token);
  const auto text = compact_body(body);
  if (!text) return;
  // The reply is dropped unread: dropping it closes the connection.
  (void)client.post_json("/api/auth/logout", *text, std::nullopt);
}

}  // namespace kavro::signin
