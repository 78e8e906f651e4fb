#include "init_script.hpp"

#include "js_quote.hpp"

namespace kavro::shell {

std::string main_window_init_script(std::string_view start_address, std::string_view boot_language,
                                    std::string_view bridge_script) {
  std::string script = "window.__KV_PANEL_URL=" + quote_js_string(start_address) + ";\n";
  script += "window.__KV_BOOT_LANG=" + quote_js_string(boot_language) + ";\n";
  script += bridge_script;
  return script;
}

}  // namespace kavro::shell
