#include "kavro/signin/signin_dir.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "kavro/base/unicode.hpp"
#include "kavro/platform/env.hpp"

namespace kavro::signin {
namespace {

// The low 32 bits of the 64-bit FNV-1a hash, which the other applications compute too.
std::uint32_t home_hash() {
  std::uint32_t hash = 0x84222325u;
  auto home = platform::env_get("HOME");
  if (!home || !is_valid_utf8(*home)) return hash;
  for (char c : *home) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x1B3u;
  }
  return hash;
}

std::filesystem::path non_empty_env_path(const char* name) {
  auto value = platform::env_get(name);
  if (!value || value->empty()) return {};
  return std::filesystem::path(*value);
}

}  // namespace

std::filesystem::path signin_dir() {
  if (auto chosen = non_empty_env_path("KAVRO_SIGNIN_DIR"); !chosen.empty()) return chosen;
  auto base = non_empty_env_path("XDG_RUNTIME_DIR");
  if (base.empty()) base = platform::temp_dir();
  char name[32];
  std::snprintf(name, sizeof name, "kavro-signin-%08x", static_cast<unsigned>(home_hash()));
  return base / name;
}

}  // namespace kavro::signin
