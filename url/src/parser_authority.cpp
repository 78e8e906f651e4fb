// Authority, host and port states of the basic URL parser.
#include "ascii.hpp"
#include "host.hpp"
#include "percent_encode.hpp"
#include "url_parser.hpp"

namespace kavro::url {

using detail::eof;
using detail::State;

// Collects bytes until an "@" shows that they were credentials or the component ends and they
// prove to be the host. In "u:p@h" the first colon splits "u" from "p"; later colons belong to the
// password.
UrlParser::Step UrlParser::authority_state() {
  const int ch = c();
  if (ch == '@') {
    // The previous "@" was part of the credentials after all, so it goes back in escaped: "a@b@h"
    // has the user name "a%40b".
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
    // Goes back over the buffered bytes plus one, which the loop's increment makes up for, so
    // host_state starts at the first of them.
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
  // Inside brackets a colon belongs to an IPv6 address and starts no port.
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

}  // namespace kavro::url
