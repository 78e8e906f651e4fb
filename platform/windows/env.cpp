#include "kavro/platform/env.hpp"

#include <windows.h>

#include "wide_text.hpp"

namespace kavro::platform {

std::optional<std::string> env_get(std::string_view name) {
  const std::wstring wide_name = win::to_wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      // Zero is also the length of a variable that is present and empty.
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return win::to_utf8(value);
    }
    value.resize(length);
  }
}

bool env_set(std::string_view name, std::string_view value) {
  return SetEnvironmentVariableW(win::to_wide(name).c_str(), win::to_wide(value).c_str()) != 0;
}

std::filesystem::path temp_dir() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return std::filesystem::path(L"C:\\Windows\\Temp");
  return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

}  // namespace kavro::platform
