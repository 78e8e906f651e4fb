// The URL Standard's basic URL parser, as a state machine over the bytes of UTF-8 input.
// Every code point that steers the machine is ASCII, and a non-ASCII code point is
// percent-encoded byte by byte, so reading bytes gives the same result as reading code points.
#include <string>
#include <vector>

#include "ascii.hpp"
#include "host.hpp"
#include "kavro/url/url.hpp"
#include "path_segments.hpp"
#include "percent_encode.hpp"
#include "special_scheme.hpp"
#include "utf8.hpp"

namespace kavro::url {

namespace {

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

constexpr int eof = -1;

bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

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

class UrlParser {
 public:
  UrlParser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

  kavro::expected<Url, std::string> run();

 private:
  using Step = kavro::expected<void, std::string>;

  int c() const { return pointer_ < input_.size() ? static_cast<unsigned char>(input_[pointer_]) : eof; }
  std::string_view remaining() const {
    return pointer_ + 1 < input_.size() ? std::string_view(input_).substr(pointer_ + 1)
                                        : std::string_view();
  }
  std::string_view from_pointer() const {
    return pointer_ < input_.size() ? std::string_view(input_).substr(pointer_) : std::string_view();
  }
  // Makes the main loop see the current code point again in the next state.
  void reconsume() { --pointer_; }
  bool special() const { return detail::is_special_scheme(url_.scheme_); }
  bool ends_component(int ch) const {
    return ch == eof || ch == '/' || ch == '?' || ch == '#' || (special() && ch == '\\');
  }
  static Step failure(const char* what) { return kavro::unexpected(std::string(what)); }

  Step step();
  Step scheme_start_state();
  Step scheme_state();
  Step no_scheme_state();
  Step relative_state();
  Step relative_slash_state();
  Step authority_state();
  Step host_state();
  Step port_state();
  Step file_state();
  Step file_slash_state();
  Step file_host_state();
  Step path_start_state();
  Step path_state();
  Step opaque_path_state();
  Step query_state();

  void copy_authority_from_base();
  void copy_base_path();
  void finish();

  std::string input_;
  const Url* base_;
  Url url_;
  std::vector<std::string> path_;
  State state_ = State::scheme_start;
  std::size_t pointer_ = 0;
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
};

kavro::expected<Url, std::string> UrlParser::run() {
  // The pointer reaches one past the end, where states see the end of input. A state that
  // reconsumes at the start moves it below zero by wrapping, and the increment undoes that.
  for (pointer_ = 0;; ++pointer_) {
    auto result = step();
    if (!result) return kavro::unexpected(result.error());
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
    pointer_ = static_cast<std::size_t>(-1);
    return {};
  }
  url_.scheme_ = std::move(buffer_);
  buffer_.clear();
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

void UrlParser::copy_base_path() { path_ = detail::split_path(base_->path_); }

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
  if (ch == '?') {
    url_.query_ = std::string();
    state_ = State::query;
  } else if (ch == '#') {
    url_.fragment_ = std::string();
    state_ = State::fragment;
  } else if (ch != eof) {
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
    copy_authority_from_base();
    state_ = State::path;
    reconsume();
  }
  return {};
}

UrlParser::Step UrlParser::authority_state() {
  const int ch = c();
  if (ch == '@') {
    if (at_sign_seen_) buffer_.insert(0, "%40");
    at_sign_seen_ = true;
    for (char b : buffer_) {
      if (b == ':' && !password_token_seen_) {
        password_token_seen_ = true;
        continue;
      }
      detail::append_encoded(password_token_seen_ ? url_.password_ : url_.username_,
                             static_cast<unsigned char>(b), detail::EncodeSet::userinfo);
    }
    buffer_.clear();
  } else if (ends_component(ch)) {
    if (at_sign_seen_ && buffer_.empty()) return failure("missing host");
    pointer_ -= buffer_.size() + 1;
    buffer_.clear();
    state_ = State::host;
  } else {
    buffer_ += static_cast<char>(ch);
  }
  return {};
}

UrlParser::Step UrlParser::host_state() {
  const int ch = c();
  if (ch == ':' && !inside_brackets_) {
    if (buffer_.empty()) return failure("missing host");
    auto host = detail::parse_host(buffer_, !special());
    if (!host) return kavro::unexpected(host.error());
    url_.host_ = std::move(*host);
    buffer_.clear();
    state_ = State::port;
  } else if (ends_component(ch)) {
    reconsume();
    if (special() && buffer_.empty()) return failure("missing host");
    auto host = detail::parse_host(buffer_, !special());
    if (!host) return kavro::unexpected(host.error());
    url_.host_ = std::move(*host);
    buffer_.clear();
    state_ = State::path_start;
  } else {
    if (ch == '[') inside_brackets_ = true;
    if (ch == ']') inside_brackets_ = false;
    buffer_ += static_cast<char>(ch);
  }
  return {};
}

UrlParser::Step UrlParser::port_state() {
  const int ch = c();
  if (ch != eof && detail::is_ascii_digit(static_cast<char>(ch))) {
    // Leading zeros are allowed, so the value, not the digit count, decides the range.
    if (buffer_ == "0") buffer_.clear();
    buffer_ += static_cast<char>(ch);
    if (buffer_.size() > 5) return failure("port out of range");
    return {};
  }
  if (!ends_component(ch)) return failure("invalid port");
  if (!buffer_.empty()) {
    unsigned long value = 0;
    for (char digit : buffer_) value = value * 10 + static_cast<unsigned long>(digit - '0');
    if (value > 65535) return failure("port out of range");
    const auto port = static_cast<std::uint16_t>(value);
    if (detail::default_port(url_.scheme_) == port) {
      url_.port_.reset();
    } else {
      url_.port_ = port;
    }
    buffer_.clear();
  }
  state_ = State::path_start;
  reconsume();
  return {};
}

UrlParser::Step UrlParser::file_state() {
  const int ch = c();
  url_.scheme_ = "file";
  url_.host_ = std::string();
  if (ch == '/' || ch == '\\') {
    state_ = State::file_slash;
    return {};
  }
  if (base_ && base_->scheme_ == "file") {
    url_.host_ = base_->host_;
    copy_base_path();
    url_.query_ = base_->query_;
    if (ch == '?') {
      url_.query_ = std::string();
      state_ = State::query;
    } else if (ch == '#') {
      url_.fragment_ = std::string();
      state_ = State::fragment;
    } else if (ch != eof) {
      url_.query_.reset();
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

UrlParser::Step UrlParser::path_start_state() {
  const int ch = c();
  if (special()) {
    state_ = State::path;
    if (ch != '/' && ch != '\\') reconsume();
  } else if (ch == '?') {
    url_.query_ = std::string();
    state_ = State::query;
  } else if (ch == '#') {
    url_.fragment_ = std::string();
    state_ = State::fragment;
  } else if (ch != eof) {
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
    if (!slash) path_.emplace_back();
  } else if (detail::is_single_dot_segment(buffer_)) {
    if (!slash) path_.emplace_back();
  } else {
    if (url_.scheme_ == "file" && path_.empty() && detail::is_windows_drive_letter(buffer_)) {
      buffer_[1] = ':';
    }
    path_.push_back(std::move(buffer_));
  }
  buffer_.clear();
  if (ch == '?') {
    url_.query_ = std::string();
    state_ = State::query;
  } else if (ch == '#') {
    url_.fragment_ = std::string();
    state_ = State::fragment;
  }
  return {};
}

UrlParser::Step UrlParser::opaque_path_state() {
  const int ch = c();
  if (ch == '?') {
    url_.query_ = std::string();
    state_ = State::query;
  } else if (ch == '#') {
    url_.fragment_ = std::string();
    state_ = State::fragment;
  } else if (ch == ' ') {
    const std::string_view rest = remaining();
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

void UrlParser::finish() {
  if (!url_.opaque_path_) url_.path_ = detail::join_path(path_);
}

kavro::expected<Url, std::string> parse(std::string_view input, const Url* base) {
  UrlParser parser(strip_input(detail::to_valid_utf8(input)), base);
  return parser.run();
}

}  // namespace kavro::url
