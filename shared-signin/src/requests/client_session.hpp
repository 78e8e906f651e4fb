#pragma once
// What the client-session request yields.
#include <string>

namespace kavro::signin {

struct ClientSession {
  std::string user_id;
  std::string access_token;
  std::string refresh_token;
  bool operator==(const ClientSession&) const = default;
};

}  // namespace kavro::signin
