/*
 * Fills the embedded offline page with a title, an error detail and a retry address. Each value is
 * first escaped for its use: title and detail as HTML text, the retry address as a script literal.
 * The template is then scanned from left to right, copying its text and replacing the {{name}}
 * marks it knows.
 */
#include "offline_page.hpp"

#include "kavro/base/unicode.hpp"
#include "kavro/embedded.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_offline();
}

namespace kavro::shell {
namespace {

// A UTF-16 code unit as \uXXXX.
void append_unit(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  // Highest four bits first, so leading zeros are kept: 0xd83d gives d, 8, 3, d, and 0x0a gives
  // 000a.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xFu];
}

}  // namespace

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string script_string_literal(std::string_view text) {
  std::string out = "\"";
  for (char32_t c : decode_utf8_lossy(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '<' && c != '>') {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      append_unit(out, static_cast<unsigned>(c));
    } else {
      const char32_t v = c - 0x10000;
      append_unit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
      append_unit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
  }
  out += '"';
  return out;
}

std::string offline_detail_line(int web_error_status) {
  return "\xda\xa9\xd8\xaf\xd9\x90 \xd8\xae\xd8\xb7\xd8\xa7 \xc2\xb7 error " + std::to_string(web_error_status);
}

std::string offline_page_html(const OfflinePageText& text, int web_error_status) {
  // The template is the first embedded file, so the list must not be empty.
  const std::string_view page = embedded_files_offline().front().text();
  const std::string title = html_escape(text.title);
  const std::string detail = html_escape(offline_detail_line(web_error_status));
  // The literal brings its own double quotes, so the template must not put quotes around this
  // mark.
  const std::string retry = script_string_literal(text.retry);
  // One pass, so that nothing inserted is ever read as a placeholder.
  std::string out;
  out.reserve(page.size() + 2 * title.size() + detail.size() + retry.size());
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t open = page.find("{{", at);
    if (open == std::string_view::npos) break;
    const std::size_t close = page.find("}}", open);
    if (close == std::string_view::npos) break;
    out.append(page, at, open - at);
    // In "a{{title}}b" open is 1 and close is 8, so the name is the 5 characters from 3 and the
    // scan goes on at 10.
    const std::string_view name = page.substr(open + 2, close - open - 2);
    if (name == "title") {
      out += title;
    } else if (name == "detail") {
      out += detail;
    } else if (name == "retry") {
      out += retry;
    } else {
      // An unknown name stays in the page, braces included.
      out.append(page, open, close + 2 - open);
    }
    at = close + 2;
  }
  // Copies the text after the last complete mark; an unclosed "{{" is still ahead of the scan
  // position and so comes out as it stands.
  out.append(page, at);
  return out;
}

}  // namespace kavro::shell
