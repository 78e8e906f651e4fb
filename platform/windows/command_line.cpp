#include "command_line.hpp"

#include "wide_text.hpp"

namespace kavro::platform::win {

std::wstring quote_argument(std::wstring_view arg) {
  constexpr std::wstring_view kNeedsQuotes = L" \t\n\v\"&|<>^()%!,;=";
  if (!arg.empty() && arg.find_first_of(kNeedsQuotes) == std::wstring_view::npos) {
    return std::wstring(arg);
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  // Backslashes before the closing quote are doubled so that it stays a closing quote.
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring join_command_line(std::wstring_view program, const std::vector<std::string>& args) {
  std::wstring line = quote_argument(program);
  for (const auto& arg : args) {
    line += L' ';
    line += quote_argument(to_wide(arg));
  }
  return line;
}

}  // namespace kavro::platform::win
