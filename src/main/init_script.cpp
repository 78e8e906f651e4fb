#include "init_script.hpp"

#include "js_quote.hpp"

namespace kavro::shell {
namespace {

std::string global_line(std::string_view name, std::string_view value) {
  return "window." + std::string(name) + "=" + quote_js_string(value) + ";\n";
}

}  // namespace

std::string main_window_init_script(std::string_view start_address, std::string_view boot_language,
                                    std::string_view bridge_script) {
  std::string script = global_line("__KV_PANEL_URL", start_address);
  script += global_line("__KV_BOOT_LANG", boot_language);
  script += bridge_script;
  return script;
}

std::string new_window_init_script(std::string_view panel_address, std::string_view bridge_script) {
  std::string script = global_line("__KV_PANEL_URL", panel_address);
  script += bridge_script;
  return script;
}

}  // namespace kavro::shell
