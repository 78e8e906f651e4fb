#pragma once
// The URL Standard's basic URL parser, as a state machine over the bytes of UTF-8 input.
// Every code point that steers the machine is ASCII, and a non-ASCII code point is
// percent-encoded byte by byte, so reading bytes gives the same result as reading code points.
#include <string>
#include <string_view>
#include <vector>

#include "kavro/url/url.hpp"
#include "special_scheme.hpp"

namespace kavro::url {

namespace detail {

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

// What the current-code-point accessor gives past the last byte.
inline constexpr int eof = -1;

}  // namespace detail

class UrlParser {
 public:
  UrlParser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

  kavro::expected<Url, std::string> run();

 private:
  using Step = kavro::expected<void, std::string>;

  int c() const {
    return pointer_ < input_.size() ? static_cast<unsigned char>(input_[pointer_]) : detail::eof;
  }
  std::string_view remaining() const {
    return pointer_ + 1 < input_.size() ? std::string_view(input_).substr(pointer_ + 1)
                                        : std::string_view();
  }
  std::string_view from_pointer() const {
    return pointer_ < input_.size() ? std::string_view(input_).substr(pointer_)
                                    : std::string_view();
  }
  // Makes the main loop see the current code point again in the next state.
  void reconsume() { --pointer_; }
  bool special() const { return detail::is_special_scheme(url_.scheme_); }
  bool ends_component(int ch) const {
    return ch == detail::eof || ch == '/' || ch == '?' || ch == '#' || (special() && ch == '\\');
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
  // At "?" or "#": starts an empty query or fragment and its state. False for other input.
  bool begin_query_or_fragment(int ch);
  void finish();

  std::string input_;
  const Url* base_;
  Url url_;
  std::vector<std::string> path_;
  detail::State state_ = detail::State::scheme_start;
  std::size_t pointer_ = 0;
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
};
}  // namespace kavro::url
