#pragma once
// The application's own content, served from the compiled-in asset table at its own
// local origin "kavro-local://app/".
#include <webkit/webkit.h>

#include <string>
#include <string_view>
#include <vector>

#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

inline constexpr char kLocalScheme[] = "kavro-local";
inline constexpr char kLocalHost[] = "app";

// `assets` must outlive the web context.
void register_local_scheme(WebKitWebContext* context, const std::vector<EmbeddedAsset>* assets);

// "index.html" -> "kavro-local://app/index.html".
std::string local_page_uri(std::string_view path);

// True for addresses of the local origin.
bool is_local_uri(const char* uri);

// The content type served for an asset path.
const char* content_type_for(std::string_view path);

}  // namespace kavro::fw::detail
