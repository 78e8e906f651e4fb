// Feeds arbitrary bytes to the URL parser, alone and against three kinds of base, and checks
// what every result must satisfy: its serialisation parses back to the same serialisation,
// and a special URL's host is lower-case ASCII. The same bytes, read as code points, must
// also survive a Punycode round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kavro/url/url.hpp"
#include "punycode.hpp"
#include "kavro/base/unicode.hpp"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check_special_host(const kavro::url::Url& url) {
  if (!url.is_special()) return;
  require(url.host().has_value());
  for (char c : *url.host()) {
    const auto byte = static_cast<unsigned char>(c);
    require(byte > 0x20 && byte < 0x7f);
    require(!(c >= 'A' && c <= 'Z'));
  }
  if (url.scheme() != "file") require(!url.host()->empty());
}

void check(std::string_view input, const kavro::url::Url* base) {
  auto url = kavro::url::parse(input, base);
  if (!url) return;
  check_special_host(*url);
  const std::string href = url->href();
  auto again = kavro::url::parse(href);
  require(again.has_value());
  require(again->href() == href);
  check_special_host(*again);
}

void check_punycode(std::string_view input) {
  const std::u32string code_points =
      kavro::decode_utf8_lossy(input);
  const auto encoded = kavro::url::detail::punycode_encode(code_points);
  if (!encoded) return;
  const auto decoded = kavro::url::detail::punycode_decode(*encoded);
  require(decoded.has_value());
  require(*decoded == code_points);
}

kavro::url::Url base_url(const char* text) {
  auto url = kavro::url::parse(text);
  require(url.has_value());
  return *url;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavro::url::Url https_base = base_url("https://panel.kavro.ir/app/tamsel?x#y");
  static const kavro::url::Url file_base = base_url("file:///C:/dir/file.txt");
  static const kavro::url::Url opaque_base = base_url("sc:opaque?q");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(input, nullptr);
  check(input, &https_base);
  check(input, &file_base);
  check(input, &opaque_base);
  check_punycode(input);
  return 0;
}
