// File states of the basic URL parser, with the Windows drive letter quirks.
#include "host.hpp"
#include "path_segments.hpp"
#include "url_parser.hpp"

namespace kavro::url {

using detail::eof;
using detail::State;

UrlParser::Step UrlParser::file_state() {
  const int ch = c();
  url_.scheme_ = "file";
  // The host is set to an empty string at once, so a file URL has one even when the input names
  // none; a file base may replace it below.
  url_.host_ = std::string();
  if (ch == '/' || ch == '\\') {
    state_ = State::file_slash;
    return {};
  }
  if (base_ && base_->scheme_ == "file") {
    url_.host_ = base_->host_;
    copy_base_path();
    url_.query_ = base_->query_;
    if (!begin_query_or_fragment(ch) && ch != eof) {
      url_.query_.reset();
      // A drive letter in the input discards the whole base path; otherwise the path is only
      // shortened by its last segment.
      if (!detail::starts_with_windows_drive_letter(from_pointer())) {
        detail::shorten_path(path_, true);
      } else {
        path_.clear();
      }
      state_ = State::path;
      reconsume();
    }
    return {};
  }
  state_ = State::path;
  reconsume();
  return {};
}

UrlParser::Step UrlParser::file_slash_state() {
  const int ch = c();
  if (ch == '/' || ch == '\\') {
    state_ = State::file_host;
    return {};
  }
  if (base_ && base_->scheme_ == "file") {
    url_.host_ = base_->host_;
    if (!detail::starts_with_windows_drive_letter(from_pointer())) {
      const auto base_path = detail::split_path(base_->path_);
      if (!base_path.empty() && detail::is_normalized_windows_drive_letter(base_path[0])) {
        path_.push_back(base_path[0]);
      }
    }
  }
  state_ = State::path;
  reconsume();
  return {};
}

UrlParser::Step UrlParser::file_host_state() {
  const int ch = c();
  // A colon does not end the host here, so "C:" can be recognised as a drive below, and no port is
  // split off.
  if (!(ch == eof || ch == '/' || ch == '\\' || ch == '?' || ch == '#')) {
    buffer_ += static_cast<char>(ch);
    return {};
  }
  reconsume();
  if (detail::is_windows_drive_letter(buffer_)) {
    // The buffer is kept: the path state takes it as the drive letter segment.
    state_ = State::path;
  } else if (buffer_.empty()) {
    url_.host_ = std::string();
    state_ = State::path_start;
  } else {
    auto host = detail::parse_host(buffer_, !special());
    if (!host) return kavro::unexpected(host.error());
    if (*host == "localhost") host->clear();
    url_.host_ = std::move(*host);
    buffer_.clear();
    state_ = State::path_start;
  }
  return {};
}

}  // namespace kavro::url
