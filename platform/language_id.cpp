#include "kavro/platform/language_id.hpp"

#include <array>
#include <utility>

namespace kavro::platform {

std::uint16_t language_id_from_locale(std::string_view locale) {
  // "fa_IR.UTF-8@euro" -> "fa"; a LANGUAGE list "fa:en" -> its first entry.
  locale = locale.substr(0, locale.find(':'));
  locale = locale.substr(0, locale.find_first_of("_.@-"));
  static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 3> kTable{{
      {"fa", 0x0429},
      {"en", 0x0409},
      {"ar", 0x0401},
  }};
  for (const auto& [code, id] : kTable) {
    if (locale == code) return id;
  }
  return 0;
}

}  // namespace kavro::platform
