// Path, opaque path and query states of the basic URL parser.
#include "ascii.hpp"
#include "path_segments.hpp"
#include "percent_encode.hpp"
#include "url_parser.hpp"

namespace kavro::url {

using detail::eof;
using detail::State;

// An empty string marks a query or fragment as present, so a bare "?" differs from no query. For
// other bytes nothing changes and the caller goes on with its own handling.
bool UrlParser::begin_query_or_fragment(int ch) {
  if (ch == '?') {
    url_.query_ = std::string();
    state_ = State::query;
    return true;
  }
  if (ch == '#') {
    url_.fragment_ = std::string();
    state_ = State::fragment;
    return true;
  }
  return false;
}

UrlParser::Step UrlParser::path_start_state() {
  const int ch = c();
  if (special()) {
    state_ = State::path;
    // A leading slash is consumed here, as the path state would end an empty segment at it.
    if (ch != '/' && ch != '\\') reconsume();
  } else if (!begin_query_or_fragment(ch) && ch != eof) {
    state_ = State::path;
    if (ch != '/') reconsume();
  }
  return {};
}

UrlParser::Step UrlParser::path_state() {
  const int ch = c();
  if (!(ends_component(ch))) {
    detail::append_encoded(buffer_, static_cast<unsigned char>(ch), detail::EncodeSet::path);
    return {};
  }
  const bool slash = ch == '/' || (special() && ch == '\\');
  if (detail::is_double_dot_segment(buffer_)) {
    detail::shorten_path(path_, url_.scheme_ == "file");
    // A final dot segment leaves an empty last segment, so "/a/b/.." gives "/a/" and not "/a".
    if (!slash) path_.emplace_back();
  } else if (detail::is_single_dot_segment(buffer_)) {
    if (!slash) path_.emplace_back();
  } else {
    // Only the first segment of a file path can be a drive; "C|" is stored as "C:".
    if (url_.scheme_ == "file" && path_.empty() && detail::is_windows_drive_letter(buffer_)) {
      buffer_[1] = ':';
    }
    path_.push_back(std::move(buffer_));
  }
  // The dot branches leave the buffer filled, and a moved-from string has no specified value.
  buffer_.clear();
  begin_query_or_fragment(ch);
  return {};
}

UrlParser::Step UrlParser::opaque_path_state() {
  const int ch = c();
  if (begin_query_or_fragment(ch)) return {};
  if (ch == ' ') {
    const std::string_view rest = remaining();
    // Only the space right before "?" or "#" is escaped; earlier ones stay as they are.
    if (rest.starts_with('?') || rest.starts_with('#')) {
      url_.path_ += "%20";
    } else {
      url_.path_ += ' ';
    }
  } else if (ch != eof) {
    detail::append_encoded(url_.path_, static_cast<unsigned char>(ch),
                           detail::EncodeSet::c0_control);
  }
  return {};
}

UrlParser::Step UrlParser::query_state() {
  const int ch = c();
  if (ch == eof || ch == '#') {
    // begin_query_or_fragment has set query_ before this state runs, so the dereference is valid.
    url_.query_->append(detail::percent_encode(
        buffer_, special() ? detail::EncodeSet::special_query : detail::EncodeSet::query));
    buffer_.clear();
    if (ch == '#') {
      url_.fragment_ = std::string();
      state_ = State::fragment;
    }
  } else {
    buffer_ += static_cast<char>(ch);
  }
  return {};
}

}  // namespace kavro::url
