/*
 * Turns the JSON text of a capability into a Capability, stopping at the first error. Label
 * patterns, addresses and permission references are kept as plain strings here; resolve() compiles
 * and looks them up later.
 */
#include "capability.hpp"

#include "strict_json.hpp"

namespace kavro::fw::detail {

kavro::expected<Capability, std::string> parse_capability(std::string_view json_text) {
  auto document = parse_strict_json(json_text);
  if (!document) return kavro::unexpected("capability: " + document.error());
  const nlohmann::json& root = *document;
  // This check must come first: the code below uses operator[] on a const JSON object, which must
  // not be given a key that is absent.
  if (auto keys = check_keys(root, "capability",
                             {"identifier", "windows", "webviews", "local", "remote", "permissions"});
      !keys) {
    return kavro::unexpected(keys.error());
  }
  Capability capability;
  auto identifier = read_string(root, "identifier", "capability");
  if (!identifier) return kavro::unexpected(identifier.error());
  capability.identifier = std::move(*identifier);
  // From here on errors name the capability, which is possible only once its identifier has been
  // read.
  const std::string what = "capability \"" + capability.identifier + "\"";

  auto windows = read_string_list(root, "windows", what);
  if (!windows) return kavro::unexpected(windows.error());
  capability.window_patterns = std::move(*windows);
  auto webviews = read_string_list(root, "webviews", what);
  if (!webviews) return kavro::unexpected(webviews.error());
  capability.webview_patterns = std::move(*webviews);

  // The type is tested before get<bool>(), which would throw on another type instead of returning
  // an error.
  if (!root["local"].is_boolean()) return kavro::unexpected(what + ": \"local\" is not true or false");
  capability.local = root["local"].get<bool>();

  const nlohmann::json& remote = root["remote"];
  if (auto keys = check_keys(remote, what + ": \"remote\"", {"urls"}); !keys) {
    return kavro::unexpected(keys.error());
  }
  auto urls = read_string_list(remote, "urls", what + ": \"remote\"");
  if (!urls) return kavro::unexpected(urls.error());
  capability.remote_patterns = std::move(*urls);

  auto permissions = read_string_list(root, "permissions", what);
  if (!permissions) return kavro::unexpected(permissions.error());
  capability.permissions = std::move(*permissions);
  return capability;
}

}  // namespace kavro::fw::detail
