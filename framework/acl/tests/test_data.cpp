#include "test_data.hpp"

#include <nlohmann/json.hpp>

#include "kavro/config/hosts.hpp"
#include "kavro/embedded.hpp"
#include "kavro/url/url.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_permissions();
}

namespace kavro::fw::test {
namespace {

std::string_view permission_file(std::string_view key) {
  const EmbeddedFile* file = find_embedded(kavro::embedded_files_permissions(), key);
  return file ? file->text() : std::string_view();
}

}  // namespace

std::string_view builtin_capability() { return permission_file("capability.json"); }
std::string_view own_manifest() { return permission_file("app-acl.json"); }

std::vector<std::string_view> all_manifests() {
  std::vector<std::string_view> manifests{own_manifest()};
  for (std::string_view text : framework_manifests()) manifests.push_back(text);
  return manifests;
}

std::string local_only_capability() {
  nlohmann::json capability = nlohmann::json::parse(builtin_capability());
  capability["remote"]["urls"] = nlohmann::json::array();
  return capability.dump();
}

const std::vector<std::string>& own_commands() {
  static const std::vector<std::string> commands = {
      "vorn_devtools",         "vorn_private_window", "vorn_set_options",    "kavro_app_ready",
      "kavro_gate_open",       "kavro_gate_show",     "kavro_open_app_window", "kavro_open_window",
      "kavro_signin_forget",   "kavro_signin_forget_here", "kavro_signin_mint", "kavro_signin_share",
      "kavro_signin_state",    "kavro_update_begin",  "kavro_update_chunk",  "kavro_update_install",
      "kavro_window_ctl",      "tts_available",       "tts_speak",           "tts_stop"};
  return commands;
}

std::vector<std::string> granted_commands() {
  std::vector<std::string> commands = own_commands();
  for (std::string_view text : framework_manifests()) {
    const nlohmann::json manifest = nlohmann::json::parse(text);
    if (manifest["name"] == "framework") continue;
    for (const auto& member : manifest["default"]["permissions"]) {
      for (const auto& permission : manifest["permissions"]) {
        if (permission["identifier"] == member) {
          for (const auto& command : permission["allow"]) commands.push_back(command.get<std::string>());
        }
      }
    }
  }
  return commands;
}

Caller local_caller(std::string window_label) {
  Caller caller;
  caller.window_label = std::move(window_label);
  caller.webview_label = caller.window_label;
  caller.local = true;
  return caller;
}

std::optional<Caller> remote_caller(std::string_view address, std::string window_label) {
  auto url = kavro::url::parse(address);
  if (!url) return std::nullopt;
  Caller caller;
  caller.window_label = std::move(window_label);
  caller.webview_label = caller.window_label;
  caller.remote = std::move(*url);
  return caller;
}

std::string panel_address() {
  return "https://" + std::string(kavro::config::kPanelHost) + "/app/tamsel?standalone=1&sv=1.0.0.2";
}

}  // namespace kavro::fw::test
