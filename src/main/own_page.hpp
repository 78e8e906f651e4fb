#pragma once
#include <optional>
#include <string_view>

#include "kavro/url/url.hpp"

namespace kavro::shell {

// The application's own page: the window labelled "main" showing an https page of the
// panel host (any port or path). `committed` is the calling document's address, nullopt when the web view cannot say.
bool is_own_page_at(std::string_view window_label, const std::optional<url::Url>& committed);

// True when `address` is https on the panel address's host; the port is not compared.
bool is_panel_host_https_url(const url::Url& address);

}  // namespace kavro::shell
