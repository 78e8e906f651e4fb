/*
 * Holds the arguments of one command call, as a JSON value or a raw byte body, and converts single
 * keys to C++ types. get and get_optional both look the key up with find and pass the value to
 * convert, which selects its type check at compile time. Failures are returned as text that names
 * the key and the command.
 */
#include "kavro/fw/args.hpp"

#include <cmath>
#include <limits>

namespace kavro::fw {

Args::Args(std::string command, Json body) : command_(std::move(command)), body_(std::move(body)) {}

Args::Args(std::string command, std::vector<std::uint8_t> raw_body)
    : command_(std::move(command)), body_(std::move(raw_body)) {}

// Null when the body holds raw bytes; find relies on this to tell the two forms apart.
const Json* Args::raw() const { return std::get_if<Json>(&body_); }

const std::vector<std::uint8_t>* Args::raw_bytes() const {
  return std::get_if<std::vector<std::uint8_t>>(&body_);
}

std::string Args::error_text(std::string_view key, std::string_view problem) const {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command_;
  text += "`: ";
  text += problem;
  return text;
}

// There are three outcomes: an error when the body is not a JSON object, a null pointer when the
// key is absent, and otherwise a pointer into body_, valid only as long as these Args. Callers
// must test the result first and then the pointer.
kavro::expected<const Json*, std::string> Args::find(std::string_view key) const {
  const Json* body = raw();
  if (!body) return kavro::unexpected(error_text(key, "expected a JSON object, got a raw body"));
  if (!body->is_object()) return kavro::unexpected(error_text(key, "the arguments are not an object"));
  auto it = body->find(key);
  if (it == body->end()) return static_cast<const Json*>(nullptr);
  return &*it;
}

template <class T>
kavro::expected<T, std::string> Args::convert(std::string_view key, const Json& value) const {
  // Nothing is coerced between JSON kinds: the string "5" is not accepted as a number, nor 1 as a
  // boolean.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return kavro::unexpected(error_text(key, "expected a string"));
    return value.get_ref<const std::string&>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return kavro::unexpected(error_text(key, "expected a boolean"));
    return value.get<bool>();
  } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
    if (!value.is_number()) return kavro::unexpected(error_text(key, "expected a number"));
    double number = value.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // A double beyond float's range has no defined conversion; it becomes infinity.
      if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return number > 0 ? inf : -inf;
      }
    }
    return static_cast<T>(number);
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    // A non-negative integer may be stored as signed or unsigned, depending on how the Json was
    // made, so both forms are tested. A value of 5 passes either way, while -1 and 5.0 are
    // refused.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
      return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    return kavro::unexpected(error_text(key, "expected a non-negative integer"));
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    auto problem = [&] { return kavro::unexpected(error_text(key, "expected an array of byte values (0 to 255)")); };
    if (!value.is_array()) return problem();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(value.size());
    for (const auto& item : value) {
      // Checking the kind before get matters because a fraction such as 1.5 would otherwise be
      // truncated to 1. One bad element refuses the whole array, so [1, 256] gives an error and no
      // partial bytes; an empty array gives an empty vector.
      if (!item.is_number_unsigned() && !(item.is_number_integer() && item.get<std::int64_t>() >= 0)) return problem();
      auto byte = item.get<std::uint64_t>();
      if (byte > 255) return problem();
      bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
  } else {
    static_assert(std::is_same_v<T, Json>);
    return value;
  }
}

template <class T>
kavro::expected<T, std::string> Args::get(std::string_view key) const {
  auto found = find(key);
  if (!found) return kavro::unexpected(found.error());
  // Only an absent key is reported as missing. A null value goes on to convert, which returns it
  // for Json and refuses it for the other types.
  if (!*found) return kavro::unexpected(error_text(key, "missing required key"));
  return convert<T>(key, **found);
}

template <class T>
kavro::expected<std::optional<T>, std::string> Args::get_optional(std::string_view key) const {
  auto found = find(key);
  if (!found) return kavro::unexpected(found.error());
  // An absent key and a null value both mean empty, but a value of the wrong type is still an
  // error.
  if (!*found || (*found)->is_null()) return std::optional<T>{};
  auto value = convert<T>(key, **found);
  if (!value) return kavro::unexpected(value.error());
  return std::optional<T>(std::move(*value));
}

#define KAVRO_FW_ARGS_INSTANTIATE(T)                                              \
  template kavro::expected<T, std::string> Args::get<T>(std::string_view) const; \
  template kavro::expected<std::optional<T>, std::string> Args::get_optional<T>( \
      std::string_view) const;
// The templates are defined in this source file, so a type must be listed here to be usable from
// others. A new type also needs its own branch in convert, or the static_assert there stops the
// build.
KAVRO_FW_ARGS_INSTANTIATE(std::string)
KAVRO_FW_ARGS_INSTANTIATE(double)
KAVRO_FW_ARGS_INSTANTIATE(float)
KAVRO_FW_ARGS_INSTANTIATE(std::uint64_t)
KAVRO_FW_ARGS_INSTANTIATE(bool)
KAVRO_FW_ARGS_INSTANTIATE(Json)
KAVRO_FW_ARGS_INSTANTIATE(std::vector<std::uint8_t>)
#undef KAVRO_FW_ARGS_INSTANTIATE

}  // namespace kavro::fw
