#pragma once
// The test pages, compiled in as a local asset table.
#include <vector>

#include "kavro/embedded.hpp"
#include "kavro/fw/types.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_fwtest();
}

namespace kavro::fw::testing {

inline std::vector<EmbeddedAsset> test_pages() {
  std::vector<EmbeddedAsset> assets;
  for (const auto& file : embedded_files_fwtest()) {
    assets.push_back({std::string(file.key), {file.bytes.data(), file.bytes.size()}});
  }
  return assets;
}

inline std::string page_text(std::string_view key) {
  for (const auto& file : embedded_files_fwtest()) {
    if (file.key == key) return std::string(file.text());
  }
  return {};
}

}  // namespace kavro::fw::testing
