#include "kavro/platform/ui_language.hpp"

#include <array>
#include <string_view>

#include "kavro/platform/env.hpp"
#include "kavro/platform/language_id.hpp"

namespace kavro::platform {

std::uint16_t user_default_ui_language() {
  // The order in which gettext looks for the message language; an empty value is unset.
  static constexpr std::array<std::string_view, 4> kVariables{"LANGUAGE", "LC_ALL",
                                                              "LC_MESSAGES", "LANG"};
  for (auto name : kVariables) {
    auto value = env_get(name);
    if (value && !value->empty()) return language_id_from_locale(*value);
  }
  return 0;
}

}  // namespace kavro::platform
