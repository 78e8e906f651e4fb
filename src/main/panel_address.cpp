/*
 * Builds the panel address on the first call and returns the same string afterwards.
 */
#include "panel_address.hpp"

#include "kavro/config/hosts.hpp"

namespace kavro::shell {

const std::string& panel_address() {
  static const std::string address =
      "https://" + std::string(config::kPanelHost) + "/app/tamsel?standalone=1&sv=1.0.0.2";
  return address;
}

}  // namespace kavro::shell
