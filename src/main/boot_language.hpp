#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "identity.hpp"

namespace kavro::shell {

// Names for the maker part of the installer's registry key, in the order tried.
std::vector<std::string> registry_candidates(const Identity& id);

// The installer's language value from `reg query` output: the last white-space
// separated word as an unsigned 32-bit decimal number, or nullopt.
std::optional<std::uint32_t> parse_reg_language(std::string_view reg_stdout);

// "fa", "en", "ar" or "" for a Windows language identifier.
std::string boot_language_for(std::uint32_t language_id);

// Asks `reg` for each candidate key until one gives a number.
std::string read_boot_language(const Identity& id);

}  // namespace kavro::shell
