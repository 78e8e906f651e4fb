// The parts of an owned file that do not depend on the system; opening, touching and
// closing are the backends'.
#include "kavro/platform/owned_file.hpp"

#include <utility>

namespace kavro::platform {

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), created_(other.created_) {}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, -1);
    created_ = other.created_;
  }
  return *this;
}

OwnedFile::~OwnedFile() { close(); }

}  // namespace kavro::platform
