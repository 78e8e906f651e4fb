#pragma once
// Text at the Win32 boundary: the API speaks UTF-16, the rest of the shell UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace kavro::platform::win {

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring to_wide(std::string_view utf8);

// UTF-16 to UTF-8; nullopt when `wide` holds an unpaired surrogate.
std::optional<std::string> to_utf8(std::wstring_view wide);

// UTF-16 to UTF-8 with every unpaired surrogate replaced by U+FFFD.
std::string to_utf8_lossy(std::wstring_view wide);

// The system's description of a Win32 error code, with its number.
std::string error_text(unsigned long code);

}  // namespace kavro::platform::win
