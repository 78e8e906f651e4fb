/*
 * Computes on path text alone, without touching the file system. Most functions first pass through
 * path_normalize, so "a//b/" and "a/b" give the same base name, parent and extension. Joining and
 * resolving also end there.
 */
#include "page_ops/path_ops.hpp"

#include <filesystem>

namespace kavro::fw::detail {

namespace fs = std::filesystem;

namespace {

// Keeps at least one character, so "/" survives as the root.
std::string strip_trailing_separator(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string path_normalize(std::string_view path) {
  if (path.empty()) return ".";
  std::string normal = fs::path(path).lexically_normal().string();
  if (normal.empty()) return ".";
  // Lexical normalising can leave a separator at the end: "a/b/.." becomes "a/", which is returned
  // as "a".
  return strip_trailing_separator(std::move(normal));
}

std::string path_join(const std::vector<std::string>& parts) {
  fs::path joined;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    joined /= part;
  }
  return path_normalize(joined.string());
}

// Given ".gz", "x.tar.gz" becomes "x.tar". A name equal to the suffix is kept whole, so the answer
// is never empty.
kavro::expected<std::string, std::string> path_basename(std::string_view path,
                                                        std::optional<std::string_view> ext) {
  fs::path normal(path_normalize(path));
  std::string name = normal.filename().string();
  if (name.empty() || name == "." || name == ".." || path.empty()) {
    return kavro::unexpected(std::string("path has no base name"));
  }
  if (ext && !ext->empty() && name.size() > ext->size() &&
      std::string_view(name).substr(name.size() - ext->size()) == *ext) {
    name.resize(name.size() - ext->size());
  }
  return name;
}

kavro::expected<std::string, std::string> path_dirname(std::string_view path) {
  if (path.empty()) return kavro::unexpected(std::string("path has no parent"));
  fs::path normal(path_normalize(path));
  if (normal == "/" ) return kavro::unexpected(std::string("path has no parent"));
  fs::path parent = normal.parent_path();
  // A single relative component such as "a" has an empty parent, which is answered as "."; "/a"
  // gives "/".
  if (parent.empty()) return std::string(".");
  return parent.string();
}

kavro::expected<std::string, std::string> path_extname(std::string_view path) {
  fs::path normal(path_normalize(path));
  std::string extension = normal.extension().string();
  // An extension includes its dot, so "a." yields just "." and counts as none. A leading dot does
  // not start an extension, so ".profile" fails too.
  if (extension.size() < 2) return kavro::unexpected(std::string("path has no extension"));
  return extension.substr(1);
}

bool path_is_absolute(std::string_view path) { return fs::path(path).is_absolute(); }

std::string path_resolve(const std::string& cwd, const std::vector<std::string>& parts) {
  std::vector<std::string> all;
  all.reserve(parts.size() + 1);
  // The working directory goes first, so relative parts build on it: "/w" with "a" and "../b"
  // gives "/w/b". An absolute part replaces it.
  all.push_back(cwd);
  all.insert(all.end(), parts.begin(), parts.end());
  return path_join(all);
}

}  // namespace kavro::fw::detail
