#pragma once
// Objects that pages made and hold by number: images, menus and menu items. Each belongs to
// the window whose page made it and goes when that window closes. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

using ResourceId = std::uint64_t;

class Resource {
 public:
  virtual ~Resource() = default;
};

class ResourceTable {
 public:
  // Numbers are never reused, so a stale number cannot reach a newer object.
  ResourceId add(const std::string& owner, std::shared_ptr<Resource> resource);

  // The object `id` when `owner` holds it and it is a T; `T::kKind` names the kind in the
  // error ("an image").
  template <class T>
  kavro::expected<std::shared_ptr<T>, std::string> get(std::string_view owner, ResourceId id) const {
    auto found = find(owner, id);
    if (!found) return kavro::unexpected(found.error());
    auto typed = std::dynamic_pointer_cast<T>(*found);
    if (!typed) return kavro::unexpected(wrong_kind_text(id, T::kKind));
    return typed;
  }

  // Drops the table's hold; an object that another one still uses (an item in a menu)
  // lives on there.
  kavro::expected<void, std::string> close(std::string_view owner, ResourceId id);
  // Everything `owner` holds; called when its window closes.
  void release(std::string_view owner);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string owner;
    std::shared_ptr<Resource> resource;
  };
  kavro::expected<std::shared_ptr<Resource>, std::string> find(std::string_view owner, ResourceId id) const;
  static std::string wrong_kind_text(ResourceId id, std::string_view kind);

  ResourceId next_ = 1;
  std::map<ResourceId, Entry> entries_;
};

std::string unknown_resource_text(ResourceId id);

}  // namespace kavro::fw::detail
