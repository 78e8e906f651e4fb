#include "bridge_script.hpp"

#include "kavro/embedded.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_bridge();
}

namespace kavro::shell {

std::string_view bridge_script() { return embedded_files_bridge().front().text(); }

}  // namespace kavro::shell
