#pragma once
// Sorts a reply into one JSON value or a ServerFailure. Bodies of other statuses than
// 200 to 299 are never read, and no body is ever shown or logged.
#include <nlohmann/json.hpp>

#include "kavro/base/expected.hpp"
#include "requests/server_failure.hpp"
#include "requests/signin_http_client.hpp"

namespace kavro::signin {

// Consumes the reply: 401 and 403 are Refused, other statuses outside 200 to 299 are
// Offline, and a 2xx body that is late, too large or not exactly one JSON value (white
// space around it allowed) is Malformed.
kavro::expected<nlohmann::json, ServerFailure> classify_response(HttpReply reply);

}  // namespace kavro::signin
