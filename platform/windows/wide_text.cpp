/*
 * Converts text between UTF-8 and UTF-16 and turns Win32 error codes into messages. Both
 * converters to UTF-8 walk their input through each_code_point and differ only in how they treat a
 * lone surrogate: one fails, the other substitutes. error_text uses the substituting one, so odd
 * message text cannot make it fail.
 */
#include "wide_text.hpp"

#include <windows.h>

#include "kavro/base/unicode.hpp"

namespace kavro::platform::win {
namespace {

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Walks `wide` as code points; an unpaired surrogate is passed on as it is.
template <class Sink>
void each_code_point(std::wstring_view wide, Sink sink) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<char32_t>(wide[i]);
    // The bounds check keeps a high surrogate in last place from reading past the view; it goes to
    // the sink alone.
    if (is_high_surrogate(unit) && i + 1 < wide.size() &&
        is_low_surrogate(static_cast<char32_t>(wide[i + 1]))) {
      const auto low = static_cast<char32_t>(wide[i + 1]);
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      sink(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      sink(unit);
    }
  }
}

}  // namespace

std::wstring to_wide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (char32_t c : decode_utf8_lossy(utf8)) {
    if (c >= 0x10000) {
      // The reverse split: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
      // whose low ten bits 0x200 give DE00.
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

std::optional<std::string> to_utf8(std::wstring_view wide) {
  std::string out;
  bool valid = true;
  each_code_point(wide, [&](char32_t c) {
    if (is_high_surrogate(c) || is_low_surrogate(c)) valid = false;
    // Nothing is appended from the first lone surrogate on, so append_utf8 never receives one.
    if (valid) append_utf8(out, c);
  });
  if (!valid) return std::nullopt;
  return out;
}

std::string to_utf8_lossy(std::wstring_view wide) {
  std::string out;
  each_code_point(wide, [&](char32_t c) {
    append_utf8(out, is_high_surrogate(c) || is_low_surrogate(c) ? U'\uFFFD' : c);
  });
  return out;
}

std::string error_text(unsigned long code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence the
  // cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
  // arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) {
    text = to_utf8_lossy(std::wstring_view(buffer, length));
    // System messages usually end in a full stop and a line break; without them the number can
    // follow, as in "Access is denied (error 5)".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
      text.pop_back();
    }
  }
  LocalFree(buffer);
  if (text.empty()) text = "system error";
  return text + " (error " + std::to_string(code) + ")";
}

}  // namespace kavro::platform::win
