#include "window_title.hpp"

#include "identity.hpp"
#include "kavro/platform/language_id.hpp"
#include "kavro/platform/ui_language.hpp"

namespace kavro::shell {

std::string title_for_language(std::uint16_t language_id) {
  const bool persian = (language_id & platform::kPrimaryLanguageMask) == platform::kLangPersian;
  return persian ? identity().title_persian : identity().title;
}

std::string window_title() { return title_for_language(platform::user_default_ui_language()); }

}  // namespace kavro::shell
