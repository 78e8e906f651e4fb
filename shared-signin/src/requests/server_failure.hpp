#pragma once
// Why a sign-in request gave no usable answer. Callers turn it into their own words; the
// kind itself is never shown, logged or sent.
namespace kavro::signin {

enum class ServerFailure {
  Refused,    // the server answered 401 or 403
  Offline,    // no reply arrived, or any other status outside 200 to 299
  Malformed,  // a 2xx reply whose body was late, too large, not JSON or lacked a member
};

}  // namespace kavro::signin
