#include "local_scheme.hpp"

#include <array>
#include <utility>

#include "gobject_ptr.hpp"

namespace kavro::fw::detail {

namespace {

void free_guri(GUri* uri) { g_uri_unref(uri); }
using g_uri_ptr = handle<GUri, free_guri>;

const EmbeddedAsset* find_asset(const std::vector<EmbeddedAsset>& assets, std::string_view path) {
  for (const auto& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const std::vector<EmbeddedAsset>*>(data);
  g_uri_ptr uri(g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH,
                            nullptr));
  const EmbeddedAsset* asset = nullptr;
  if (uri && g_strcmp0(g_uri_get_host(uri.get()), kLocalHost) == 0) {
    g_string_ptr path(g_uri_unescape_string(g_uri_get_path(uri.get()), nullptr));
    if (path) asset = find_asset(assets, path.get());
  }
  if (!asset) {
    g_error_ptr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such local page"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  // The asset table lives for the whole run, so the stream can read it in place.
  auto stream = g_object_ptr<GInputStream>::adopt(g_memory_input_stream_new_from_data(
      asset->bytes.data(), static_cast<gssize>(asset->bytes.size()), nullptr));
  auto response = g_object_ptr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(asset->bytes.size())));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type_for(asset->path));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_local_scheme(WebKitWebContext* context, const std::vector<EmbeddedAsset>* assets) {
  webkit_web_context_register_uri_scheme(context, kLocalScheme, serve,
                                         const_cast<std::vector<EmbeddedAsset>*>(assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kLocalScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kLocalScheme);
}

std::string local_page_uri(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string raw(path);
  g_string_ptr escaped(g_uri_escape_string(raw.c_str(), "/", FALSE));
  std::string uri = std::string(kLocalScheme) + "://" + kLocalHost + "/";
  uri += escaped.get();
  return uri;
}

bool is_local_uri(const char* uri) {
  if (!uri) return false;
  g_uri_ptr parsed(g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr));
  return parsed && g_strcmp0(g_uri_get_scheme(parsed.get()), kLocalScheme) == 0 &&
         g_strcmp0(g_uri_get_host(parsed.get()), kLocalHost) == 0;
}

const char* content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 14> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  for (const auto& [suffix, type] : kTypes) {
    if (path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix) return type;
  }
  return "application/octet-stream";
}

}  // namespace kavro::fw::detail
