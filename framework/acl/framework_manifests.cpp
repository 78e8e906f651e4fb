/*
 * Lists the embedded manifests as views of their text, in stored order and without copying the
 * bytes.
 */
#include "kavro/embedded.hpp"
#include "kavro/fw/acl.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_acl_manifests();
}

namespace kavro::fw {

std::vector<std::string_view> framework_manifests() {
  std::vector<std::string_view> texts;
  for (const EmbeddedFile& file : kavro::embedded_files_acl_manifests()) texts.push_back(file.text());
  return texts;
}

}  // namespace kavro::fw
