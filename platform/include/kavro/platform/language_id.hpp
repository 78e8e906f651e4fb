#pragma once
// Windows language identifiers for the languages the shell tells apart.
#include <cstdint>
#include <string_view>

namespace kavro::platform {

inline constexpr std::uint16_t kPrimaryLanguageMask = 0x3ff;
inline constexpr std::uint16_t kLangPersian = 0x29;
inline constexpr std::uint16_t kLangEnglish = 0x09;
inline constexpr std::uint16_t kLangArabic = 0x01;

// Maps a POSIX locale name ("fa_IR.UTF-8", "en", "C") to a language identifier; 0 for
// one it does not know.
std::uint16_t language_id_from_locale(std::string_view locale);

}  // namespace kavro::platform
