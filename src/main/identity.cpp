#include "identity.hpp"

#include <nlohmann/json.hpp>

#include "fatal.hpp"
#include "kavro/embedded.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_config();
}

namespace kavro::shell {
namespace {

std::string_view config_file(std::string_view key) {
  if (const auto* file = find_embedded(embedded_files_config(), key)) return file->text();
  fatal_stop("built-in configuration file missing: " + std::string(key));
}

Identity parse_identity(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) fatal_stop("built-in identity does not parse");
  try {
    Identity id;
    id.product_name = json.at("product_name").get<std::string>();
    id.version = json.at("version").get<std::string>();
    id.identifier = json.at("identifier").get<std::string>();
    if (!json.at("publisher").is_null()) id.publisher = json.at("publisher").get<std::string>();
    id.title = json.at("titles").at("default").get<std::string>();
    id.title_persian = json.at("titles").at("fa").get<std::string>();
    const auto& pkg = json.at("package");
    id.package = {pkg.at("authors").get<std::string>(), pkg.at("description").get<std::string>(),
                  pkg.at("internal_name").get<std::string>()};
    id.frontend_dist = json.at("frontend_dist").get<std::string>();
    id.bundle_icons = json.at("bundle_icons").get<std::vector<std::string>>();
    const auto& settings = json.at("settings");
    id.settings.windows = settings.at("windows").get<std::vector<std::string>>();
    if (!settings.at("content_security_policy").is_null()) {
      id.settings.content_security_policy = settings.at("content_security_policy").get<std::string>();
    }
    id.settings.global_page_object = settings.at("global_page_object").get<bool>();
    id.settings.freeze_prototype = settings.at("freeze_prototype").get<bool>();
    return id;
  } catch (const nlohmann::json::exception& e) {
    fatal_stop(std::string("built-in identity is incomplete: ") + e.what());
  }
}

}  // namespace

const Identity& identity() {
  static const Identity id = parse_identity(config_file("identity.json"));
  return id;
}

}  // namespace kavro::shell
