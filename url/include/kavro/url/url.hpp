#pragma once
// A parsed URL record, as the WHATWG URL Standard's basic URL parser builds it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::url {

class UrlParser;

class Url {
 public:
  std::string_view scheme() const { return scheme_; }
  std::string_view username() const { return username_; }
  std::string_view password() const { return password_; }
  // Serialised host; nullopt when the URL has none, empty for an empty host (file:///x).
  const std::optional<std::string>& host() const { return host_; }
  // nullopt when absent or equal to the scheme's default port.
  std::optional<std::uint16_t> port() const { return port_; }
  // The serialised path, or the opaque path for opaque-path URLs.
  std::string_view path() const { return path_; }
  std::optional<std::string_view> query() const;
  std::optional<std::string_view> fragment() const;
  bool is_special() const;
  bool has_opaque_path() const { return opaque_path_; }
  std::string href() const;
  // ASCII serialisation of the origin, "null" for opaque origins.
  std::string origin() const;

 private:
  friend class UrlParser;

  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<std::uint16_t> port_;
  std::string path_;
  bool opaque_path_ = false;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// Parses `input` (UTF-8) as the basic URL parser does, with an optional base URL.
// The error text is short and human-readable.
kavro::expected<Url, std::string> parse(std::string_view input, const Url* base = nullptr);

}  // namespace kavro::url
