// Checks the hand-off address pieces on arbitrary bytes: the next path always begins
// with exactly one "/", comes from the end of the address, and is its own next path;
// percent-encoding keeps only its safe set and decodes back to its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kavro/base/unicode.hpp"
#include "kavro/signin/handoff.hpp"
#include "requests/sign_in_base.hpp"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool is_kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void check_next_path(std::string_view address) {
  const std::string path = kavro::signin::next_path(address);
  require(!path.empty() && path.front() == '/');
  require(path.size() == 1 || path[1] != '/');

  // The path is the end of the trimmed address, or "/" put before a query or fragment
  // that ends it, or "/" alone.
  const std::string_view trimmed = kavro::trim_white_space(address);
  const bool is_suffix = trimmed.ends_with(path);
  const bool is_prefixed_suffix = path.size() >= 2 && (path[1] == '?' || path[1] == '#') &&
                                  trimmed.ends_with(std::string_view(path).substr(1));
  require(path == "/" || is_suffix || is_prefixed_suffix);

  if (path.find("://") == std::string::npos) {
    require(kavro::signin::next_path(path) == path);
  }
}

void check_percent_encode(std::string_view value) {
  const std::string encoded = kavro::signin::percent_encode(value);
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (is_kept(encoded[i])) {
      decoded.push_back(encoded[i]);
      continue;
    }
    require(encoded[i] == '%' && i + 2 < encoded.size());
    const int high = hex_value(encoded[i + 1]);
    const int low = hex_value(encoded[i + 2]);
    require(high >= 0 && low >= 0);
    const char byte = static_cast<char>(high * 16 + low);
    // A kept byte is never encoded.
    require(!is_kept(byte));
    decoded.push_back(byte);
    i += 2;
  }
  require(decoded == value);
}

void check_handoff(std::string_view ticket, std::string_view address) {
  const std::string url =
      kavro::signin::session_handoff_url(ticket, kavro::signin::next_path(address));
  const std::string head = kavro::signin::signin_base_address() + "/api/sso/session?ticket=";
  require(url.starts_with(head));
  // Both values are encoded, so they add no query or fragment delimiter of their own.
  const std::string_view query = std::string_view(url).substr(url.find('?') + 1);
  std::size_t ampersands = 0;
  std::size_t equals = 0;
  for (char c : query) {
    ampersands += c == '&' ? 1 : 0;
    equals += c == '=' ? 1 : 0;
    require(c != '?' && c != '#');
  }
  require(ampersands == 1 && equals == 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_next_path(input);
  check_percent_encode(input);
  const std::size_t split = size / 2;
  check_handoff(input.substr(0, split), input.substr(split));
  return 0;
}
