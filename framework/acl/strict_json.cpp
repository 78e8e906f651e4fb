/*
 * Turns JSON text into values that the permission code can rely on, reporting each problem as an
 * error string instead of throwing. A caller first parses the text, which rejects malformed input
 * and repeated keys, then checks an object's key set, and then reads single fields by name. The
 * helpers share no state; a failure travels back as the error half of the returned expected. The
 * `what` argument names the object being read, so that messages say where the fault lies.
 */
#include "strict_json.hpp"

#include <algorithm>
#include <set>

namespace kavro::fw::detail {

kavro::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text) {
  // One key set per object still open, innermost last. {"a":{"a":1}} therefore passes, because the
  // two keys land in different sets, while {"a":1,"a":2} is caught.
  std::vector<std::set<std::string>> open_objects;
  bool duplicate = false;
  std::string duplicate_key;
  auto watch_keys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    switch (event) {
      case nlohmann::json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case nlohmann::json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case nlohmann::json::parse_event_t::key:
        // insert() reports false for a key already present in this object. The parser itself would
        // keep just one of the values, so the repeat has to be noticed here, while the keys stream
        // past. The first repeat is the one remembered.
        if (!open_objects.empty() && parsed.is_string() &&
            !open_objects.back().insert(parsed.get_ref<const std::string&>()).second && !duplicate) {
          duplicate = true;
          duplicate_key = parsed.get_ref<const std::string&>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  // The final false turns exceptions off, so a syntax error comes back as a discarded value.
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), watch_keys, false);
  // Tested before the duplicate flag, which may already be set when the parser meets a syntax
  // error further on.
  if (value.is_discarded()) return kavro::unexpected(std::string("malformed JSON"));
  if (duplicate) return kavro::unexpected("duplicate key \"" + duplicate_key + "\"");
  return value;
}

kavro::expected<void, std::string> check_keys(const nlohmann::json& object, std::string_view what,
                                              std::initializer_list<std::string_view> required,
                                              std::initializer_list<std::string_view> optional) {
  if (!object.is_object()) return kavro::unexpected(std::string(what) + " is not an object");
  // Missing keys are looked for before unknown ones, so a misspelt required key is reported as
  // lacking, not as unknown.
  for (std::string_view key : required) {
    if (!object.contains(key)) {
      return kavro::unexpected(std::string(what) + " lacks \"" + std::string(key) + "\"");
    }
  }
  for (const auto& item : object.items()) {
    const std::string_view key = item.key();
    const auto same = [key](std::string_view known) { return known == key; };
    if (std::none_of(required.begin(), required.end(), same) &&
        std::none_of(optional.begin(), optional.end(), same)) {
      return kavro::unexpected(std::string(what) + " has unknown key \"" + std::string(key) + "\"");
    }
  }
  return {};
}

kavro::expected<std::string, std::string> read_string(const nlohmann::json& object, std::string_view key,
                                                      std::string_view what) {
  const auto found = object.find(key);
  // An absent key and a value of another type give the same message.
  if (found == object.end() || !found->is_string()) {
    return kavro::unexpected(std::string(what) + ": \"" + std::string(key) + "\" is not a string");
  }
  return found->get<std::string>();
}

kavro::expected<std::vector<std::string>, std::string> read_string_list(const nlohmann::json& object,
                                                                        std::string_view key,
                                                                        std::string_view what) {
  const auto found = object.find(key);
  const auto not_a_list = [&] {
    return kavro::unexpected(std::string(what) + ": \"" + std::string(key) + "\" is not a list of strings");
  };
  if (found == object.end() || !found->is_array()) return not_a_list();
  std::vector<std::string> list;
  list.reserve(found->size());
  for (const auto& element : *found) {
    // One element of another type fails the whole list; an empty array is valid and gives an empty
    // list.
    if (!element.is_string()) return not_a_list();
    list.push_back(element.get<std::string>());
  }
  return list;
}

}  // namespace kavro::fw::detail
