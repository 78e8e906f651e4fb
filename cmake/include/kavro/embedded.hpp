#pragma once
// A file compiled into the program: its key and its bytes.
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

struct EmbeddedFile {
  std::string_view key;
  std::span<const unsigned char> bytes;

  EmbeddedFile(std::string_view k, std::pair<const unsigned char*, std::size_t> b)
      : key(k), bytes(b.first, b.second) {}

  std::string_view text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

// The file of `files` stored under `key`, or nullptr.
inline const EmbeddedFile* find_embedded(const std::vector<EmbeddedFile>& files, std::string_view key) {
  for (const auto& file : files) {
    if (file.key == key) return &file;
  }
  return nullptr;
}

}  // namespace kavro
