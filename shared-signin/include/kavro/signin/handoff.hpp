#pragma once
// The hand-off address: the panel's session address that carries a one-time ticket and
// the path the window shows afterwards. Pure text functions, safe from any thread.
#include <string>
#include <string_view>

namespace kavro::signin {

// Every byte outside A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%" and two upper-case
// hexadecimal digits; nothing is decoded first.
std::string percent_encode(std::string_view value);

// The path, query and fragment of `address`, beginning with exactly one "/".
std::string next_path(std::string_view address);

// The session address for `ticket` and `next`, which the caller has already reduced with
// next_path.
std::string session_handoff_url(std::string_view ticket, std::string_view next);

}  // namespace kavro::signin
