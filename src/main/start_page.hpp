#pragma once
#include <optional>
#include <string_view>

#include "kavro/url/url.hpp"

namespace kavro::shell {

// True when the text's first four bytes are "http", letter case counting.
bool starts_with_http(std::string_view address);

// The external address the main window opens, or nullopt for the local page
// "index.html". An "http..." address that does not parse stops the process.
std::optional<url::Url> external_start_page(std::string_view opening_address);

}  // namespace kavro::shell
