/*
 * Builds the address that hands a ticket to the panel, together with the path to open next.
 * next_path reduces a full address to its path, query and fragment; session_handoff_url encodes
 * both values but does not reduce the path, so callers run next_path first.
 */
#include "kavro/signin/handoff.hpp"

#include "kavro/base/unicode.hpp"
#include "requests/sign_in_base.hpp"

namespace kavro::signin {
namespace {

bool is_kept(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
         byte == '~';
}

}  // namespace

// Works byte by byte and expects a raw value: a "%" already present becomes "%25". The unsigned
// cast keeps the table index in range for bytes above 0x7F; 0xE9 gives "%E9".
std::string percent_encode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_kept(byte)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string next_path(std::string_view address) {
  std::string_view kept = kavro::trim_white_space(address);
  if (const auto scheme_end = kept.find("://"); scheme_end != std::string_view::npos) {
    kept.remove_prefix(scheme_end + 3);
  }
  const auto start = kept.find_first_of("/?#");
  if (start == std::string_view::npos) return "/";
  std::string path;
  // A query or fragment straight after the host gets a root slash: "h?a=/b" becomes "/?a=/b".
  if (kept[start] != '/') path.push_back('/');
  path.append(kept.substr(start));
  const auto first_kept = path.find_first_not_of('/');
  // Leading slashes collapse to one, so the panel never reads the rest as a host.
  const auto slashes = first_kept == std::string::npos ? path.size() : first_kept;
  // Erasing all but one slash turns "//a//b" into "/a//b" and "///" into "/"; later double slashes
  // stay.
  if (slashes > 1) path.erase(0, slashes - 1);
  return path;
}

std::string session_handoff_url(std::string_view ticket, std::string_view next) {
  std::string url = signin_base_address();
  url.append("/api/sso/session?ticket=");
  url.append(percent_encode(ticket));
  url.append("&next=");
  url.append(percent_encode(next));
  return url;
}

}  // namespace kavro::signin
