#pragma once
// The start-up renewal of the shared session, before the main window exists.
#include <string>

namespace kavro::signin {

// The address the main window opens first: the hand-off address with a fresh one-time
// ticket when the stored record renews, otherwise `start_address` unchanged. Writes one
// "[kavro-signin] start: ..." line. Records the sign-out marker as already seen first, so
// only later sign-outs reach the watcher. Blocks for at most the 3-second lock time-out,
// two requests and the store calls, each bounded by its own time limit.
std::string start_shared_session(const std::string& start_address);

}  // namespace kavro::signin
