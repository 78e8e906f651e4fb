#pragma once
#include <filesystem>

#include "kavro/signin/signin_context.hpp"

namespace kavro::signin {

// A context for one use: the shared credential names, `dir`, the 3-second lock time-out
// and a new sign-in HTTP client.
SigninContext new_signin_context(std::filesystem::path dir);

}  // namespace kavro::signin
