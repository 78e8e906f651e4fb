#include "requests/classify_response.hpp"

#include <string_view>
#include <utility>

namespace kavro::signin {
namespace {

kavro::expected<nlohmann::json, ServerFailure> parse_one_value(std::string_view body) {
  // The JSON reader would skip a byte-order mark; a reply is JSON text without one.
  if (body.starts_with("\xEF\xBB\xBF")) return kavro::unexpected(ServerFailure::Malformed);
  // The JSON reader takes a NUL byte for the end of the input and would accept whatever
  // follows it; JSON text holds the byte nowhere, so the reply is not one JSON value.
  if (body.find('\0') != std::string_view::npos) {
    return kavro::unexpected(ServerFailure::Malformed);
  }
  auto value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return kavro::unexpected(ServerFailure::Malformed);
  return value;
}

}  // namespace

kavro::expected<nlohmann::json, ServerFailure> classify_response(HttpReply reply) {
  const long status = reply.status();
  if (status == 401 || status == 403) return kavro::unexpected(ServerFailure::Refused);
  if (status < 200 || status > 299) return kavro::unexpected(ServerFailure::Offline);
  auto body = std::move(reply).read_body();
  if (!body) return kavro::unexpected(ServerFailure::Malformed);
  return parse_one_value(*body);
}

}  // namespace kavro::signin
