#pragma once
// The sign-in log: lines "[kavro-signin] " and an event, on standard error. Events are
// fixed texts and short words; no token, ticket, store or server text is ever one.
#include <string_view>

namespace kavro::signin {

// Writes the whole line at once, so that lines from several threads never mix.
void signin_log(std::string_view event);

}  // namespace kavro::signin
