#pragma once
#include <filesystem>

namespace kavro::signin {

// The folder shared by the maker's applications for the device lock and the sign-out
// marker: KAVRO_SIGNIN_DIR when set, otherwise a per-home name under the session's runtime
// folder or the temporary folder. Reads the environment afresh and creates nothing.
std::filesystem::path signin_dir();

}  // namespace kavro::signin
