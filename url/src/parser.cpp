// Entry point, scheme and relative states of the basic URL parser.
#include "ascii.hpp"
#include "path_segments.hpp"
#include "percent_encode.hpp"
#include "url_parser.hpp"
#include "kavro/base/unicode.hpp"

namespace kavro::url {

using detail::eof;
using detail::State;

namespace {

bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Trims both ends, then drops tabs and line breaks from the middle, so a scheme broken over two
// lines still reads as one word. Working on bytes cannot split a UTF-8 sequence, whose bytes are
// all 0x80 or above.
std::string strip_input(std::string_view input) {
  while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

}  // namespace

// Runs one state per turn on the current byte. A state either takes the byte or switches state and
// reconsumes, so that the next state sees the same byte. The first failure ends the run, and the
// URL is moved out, so a parser serves one run.
kavro::expected<Url, std::string> UrlParser::run() {
  // The pointer reaches one past the end, where states see the end of input. A state that
  // reconsumes at the start moves it below zero by wrapping, and the increment undoes that.
  for (pointer_ = 0;; ++pointer_) {
    auto result = step();
    if (!result) return kavro::unexpected(result.error());
    // A state that reconsumes at the end leaves the pointer one short, so the loop turns again and
    // the next state sees the end of input too.
    if (pointer_ == input_.size()) break;
  }
  finish();
  return std::move(url_);
}

UrlParser::Step UrlParser::step() {
  const int ch = c();
  switch (state_) {
    case State::scheme_start:
      return scheme_start_state();
    case State::scheme:
      return scheme_state();
    case State::no_scheme:
      return no_scheme_state();
    case State::special_relative_or_authority:
      if (ch == '/' && remaining().starts_with('/')) {
        state_ = State::special_authority_ignore_slashes;
        // Skips the second slash; the loop's increment passes only the first.
        ++pointer_;
      } else {
        state_ = State::relative;
        reconsume();
      }
      return {};
    case State::path_or_authority:
      if (ch == '/') {
        state_ = State::authority;
      } else {
        state_ = State::path;
        reconsume();
      }
      return {};
    case State::relative:
      return relative_state();
    case State::relative_slash:
      return relative_slash_state();
    case State::special_authority_slashes:
      state_ = State::special_authority_ignore_slashes;
      if (ch == '/' && remaining().starts_with('/')) {
        ++pointer_;
      } else {
        reconsume();
      }
      return {};
    case State::special_authority_ignore_slashes:
      if (ch != '/' && ch != '\\') {
        state_ = State::authority;
        reconsume();
      }
      return {};
    case State::authority:
      return authority_state();
    case State::host:
      return host_state();
    case State::port:
      return port_state();
    case State::file:
      return file_state();
    case State::file_slash:
      return file_slash_state();
    case State::file_host:
      return file_host_state();
    case State::path_start:
      return path_start_state();
    case State::path:
      return path_state();
    case State::opaque_path:
      return opaque_path_state();
    case State::query:
      return query_state();
    case State::fragment:
      if (ch != eof) {
        // The states that switch to this one set fragment_ to an empty string first, so the
        // dereference is valid.
        detail::append_encoded(*url_.fragment_, static_cast<unsigned char>(ch),
                               detail::EncodeSet::fragment);
      }
      return {};
  }
  return {};
}

UrlParser::Step UrlParser::scheme_start_state() {
  const int ch = c();
  if (ch != eof && detail::is_ascii_alpha(static_cast<char>(ch))) {
    buffer_ += detail::ascii_lower(static_cast<char>(ch));
    state_ = State::scheme;
  } else {
    state_ = State::no_scheme;
    reconsume();
  }
  return {};
}

UrlParser::Step UrlParser::scheme_state() {
  const int ch = c();
  if (ch != eof && (detail::is_ascii_alphanumeric(static_cast<char>(ch)) || ch == '+' ||
                    ch == '-' || ch == '.')) {
    buffer_ += detail::ascii_lower(static_cast<char>(ch));
    return {};
  }
  if (ch != ':') {
    buffer_.clear();
    state_ = State::no_scheme;
    // The text has no scheme, so it is read again from the start: this value wraps to 0 on the
    // loop's increment, and "a/b" begins again at "a".
    pointer_ = static_cast<std::size_t>(-1);
    return {};
  }
  url_.scheme_ = std::move(buffer_);
  buffer_.clear();
  // The file scheme is tested first because it has its own states. The next case makes "http:x"
  // relative when the base is http as well.
  if (url_.scheme_ == "file") {
    state_ = State::file;
  } else if (special() && base_ && base_->scheme_ == url_.scheme_) {
    state_ = State::special_relative_or_authority;
  } else if (special()) {
    state_ = State::special_authority_slashes;
  } else if (remaining().starts_with('/')) {
    state_ = State::path_or_authority;
    ++pointer_;
  } else {
    url_.opaque_path_ = true;
    state_ = State::opaque_path;
  }
  return {};
}

// Against a base with an opaque path only a fragment can be resolved: scheme, path and query are
// copied, and other input fails.
UrlParser::Step UrlParser::no_scheme_state() {
  const int ch = c();
  if (!base_ || (base_->opaque_path_ && ch != '#')) return failure("relative URL without a base");
  if (base_->opaque_path_) {
    url_.scheme_ = base_->scheme_;
    url_.path_ = base_->path_;
    url_.opaque_path_ = true;
    url_.query_ = base_->query_;
    url_.fragment_ = std::string();
    state_ = State::fragment;
  } else {
    state_ = base_->scheme_ == "file" ? State::file : State::relative;
    reconsume();
  }
  return {};
}

void UrlParser::copy_authority_from_base() {
  url_.username_ = base_->username_;
  url_.password_ = base_->password_;
  url_.host_ = base_->host_;
  url_.port_ = base_->port_;
}

// The base stores its path as one string, but the path states edit segments in path_, which finish
// joins again.
void UrlParser::copy_base_path() { path_ = detail::split_path(base_->path_); }

// Copies the base's parts, then drops what the input replaces. "?" keeps the path, "#" and empty
// input keep the query as well, and other text first removes the last segment: "c" against "/a/b"
// gives "/a/c".
UrlParser::Step UrlParser::relative_state() {
  const int ch = c();
  url_.scheme_ = base_->scheme_;
  if (ch == '/' || (special() && ch == '\\')) {
    state_ = State::relative_slash;
    return {};
  }
  copy_authority_from_base();
  copy_base_path();
  url_.query_ = base_->query_;
  if (!begin_query_or_fragment(ch) && ch != eof) {
    url_.query_.reset();
    detail::shorten_path(path_, url_.scheme_ == "file");
    state_ = State::path;
    reconsume();
  }
  return {};
}

UrlParser::Step UrlParser::relative_slash_state() {
  const int ch = c();
  if (special() && (ch == '/' || ch == '\\')) {
    state_ = State::special_authority_ignore_slashes;
  } else if (ch == '/') {
    state_ = State::authority;
  } else {
    // A single slash keeps the base's authority but not its path; path_ stays empty, so the new
    // path starts at the root.
    copy_authority_from_base();
    state_ = State::path;
    reconsume();
  }
  return {};
}

void UrlParser::finish() {
  // An opaque path was written straight to url_.path_, and joining the unused segments would
  // overwrite it.
  if (!url_.opaque_path_) url_.path_ = detail::join_path(path_);
}

kavro::expected<Url, std::string> parse(std::string_view input, const Url* base) {
  UrlParser parser(strip_input(kavro::to_valid_utf8(input)), base);
  return parser.run();
}

}  // namespace kavro::url
