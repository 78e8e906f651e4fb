#pragma once
// The page that the main window shows when the panel cannot be loaded.
#include <string>
#include <string_view>

namespace kavro::shell {

struct OfflinePageText {
  std::string title;
  std::string retry;  // the start address, never the hand-off address
};

// "&", "<", ">" and the double quote as entities.
std::string html_escape(std::string_view text);

// A double-quoted script string literal whose value is `text`, in ASCII only, so that
// nothing in it can end the literal or the script element.
std::string script_string_literal(std::string_view text);

// "کدِ خطا · error " and the web error status.
std::string offline_detail_line(int web_error_status);

std::string offline_page_html(const OfflinePageText& text, int web_error_status);

}  // namespace kavro::shell
