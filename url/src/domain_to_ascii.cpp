#include "domain_to_ascii.hpp"

#include <idn2.h>

#include <cstdlib>
#include <memory>

#include "ascii.hpp"

namespace kavro::url::detail {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

bool has_punycode_label(std::string_view domain) {
  std::size_t start = 0;
  while (start <= domain.size()) {
    std::size_t dot = domain.find('.', start);
    if (dot == std::string_view::npos) dot = domain.size();
    const std::string_view label = domain.substr(start, dot - start);
    if (label.size() >= 4 && iequals(label.substr(0, 4), "xn--")) return true;
    start = dot + 1;
  }
  return false;
}

kavro::expected<std::string, std::string> uts46_to_ascii(std::string_view domain) {
  // The library reads a NUL-terminated text, so an embedded NUL would cut the domain short;
  // NUL is a forbidden domain code point anyway.
  if (domain.find('\0') != std::string_view::npos) {
    return kavro::unexpected(std::string("invalid domain"));
  }
  const std::string terminated(domain);
  char* raw = nullptr;
  // The library's round trip is kept on: without it, A-labels pass unchecked.
  const int rc = idn2_to_ascii_8z(terminated.c_str(), &raw, IDN2_NONTRANSITIONAL);
  const std::unique_ptr<char, FreeDeleter> owned(raw);
  if (rc != IDN2_OK || raw == nullptr) return kavro::unexpected(std::string("invalid domain"));
  return ascii_lowercase(raw);
}

}  // namespace

bool is_forbidden_host_code_point(char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain_code_point(char c) {
  const auto u = static_cast<unsigned char>(c);
  return is_forbidden_host_code_point(c) || u <= 0x1f || c == '%' || u == 0x7f;
}

kavro::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  std::string result;
  if (is_ascii(domain) && !has_punycode_label(domain)) {
    // For such input the processing amounts to ASCII lower-casing.
    result = ascii_lowercase(domain);
  } else {
    auto converted = uts46_to_ascii(domain);
    if (!converted) return converted;
    result = std::move(*converted);
  }
  if (result.empty()) return kavro::unexpected(std::string("empty host"));
  for (char c : result) {
    if (is_forbidden_domain_code_point(c)) {
      return kavro::unexpected(std::string("forbidden code point in host"));
    }
  }
  return result;
}

}  // namespace kavro::url::detail
