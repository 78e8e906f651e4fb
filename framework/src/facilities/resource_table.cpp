/*
 * Maps numbers to shared objects, each entry tagged with its owner. Lookup and close compare the
 * owner as well as the number, and both failures give the same text. Dropping an entry destroys
 * the object only if nobody else shares it.
 */
#include "facilities/resource_table.hpp"

#include <vector>
#include <utility>

namespace kavro::fw::detail {

std::string unknown_resource_text(ResourceId id) {
  return "resource id " + std::to_string(id) + " not found";
}

std::string ResourceTable::wrong_kind_text(ResourceId id, std::string_view kind) {
  return "resource id " + std::to_string(id) + " is not " + std::string(kind);
}

ResourceId ResourceTable::add(const std::string& owner, std::shared_ptr<Resource> resource) {
  // Counting starts at 1, so 0 is free to mean that no number has been given.
  ResourceId id = next_++;
  entries_.emplace(id, Entry{owner, std::move(resource)});
  return id;
}

kavro::expected<std::shared_ptr<Resource>, std::string> ResourceTable::find(std::string_view owner,
                                                                            ResourceId id) const {
  auto it = entries_.find(id);
  // Another window's object is as unknown to this page as one that never existed.
  if (it == entries_.end() || it->second.owner != owner) return kavro::unexpected(unknown_resource_text(id));
  return it->second.resource;
}

kavro::expected<void, std::string> ResourceTable::close(std::string_view owner, ResourceId id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.owner != owner) return kavro::unexpected(unknown_resource_text(id));
  // Destroyed after the erase, so an object whose destructor reaches the table finds it whole.
  auto resource = std::move(it->second.resource);
  entries_.erase(it);
  return {};
}

void ResourceTable::release(std::string_view owner) {
  // Collects the objects so that they are destroyed after the loop, when `going` leaves scope; a
  // destructor that reaches the table then cannot disturb the iteration.
  std::vector<std::shared_ptr<Resource>> going;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner == owner) {
      going.push_back(std::move(it->second.resource));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kavro::fw::detail
