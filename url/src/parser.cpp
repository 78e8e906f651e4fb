#include "kavro/url/url.hpp"

namespace kavro::url {

kavro::expected<Url, std::string> parse(std::string_view, const Url*) {
  return kavro::unexpected(std::string("invalid URL"));
}

}  // namespace kavro::url
