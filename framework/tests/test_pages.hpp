#pragma once
// The test pages, compiled in as a local asset table.
#include <vector>

#include <gtest/gtest.h>

#include "kavro/embedded.hpp"
#include "kavro/fw/types.hpp"
#include "test_app.hpp"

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
  const EmbeddedFile* file = find_embedded(embedded_files_fwtest(), key);
  return file ? std::string(file->text()) : std::string();
}

// Runs an application on the test pages until it exits, or until the watchdog ends it.
inline int run_app(ApplicationBuilder::Setup setup, CommandHandler handler) {
  ApplicationBuilder builder;
  builder.setup(std::move(setup)).command_handler(std::move(handler));
  auto app = builder.build(test_config(test_pages()));
  if (!app) {
    ADD_FAILURE() << app.error();
    return -1;
  }
  Watchdog watchdog(**app);
  return (*app)->run();
}

}  // namespace kavro::fw::testing
