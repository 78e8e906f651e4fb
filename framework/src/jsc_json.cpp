#include "jsc_json.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "gobject_ptr.hpp"

namespace kavro::fw::detail {

namespace {

constexpr int kMaxDepth = 64;

std::string take_string(JSCValue* value) {
  g_string_ptr text(jsc_value_to_string(value));
  return text ? std::string(text.get()) : std::string();
}

Json number_json(double number) {
  // Integral numbers become JSON integers, so integer readers accept them.
  if (std::isfinite(number) && std::trunc(number) == number) {
    constexpr double two_63 = 9223372036854775808.0;
    if (number >= 0 && number < 2 * two_63) return Json(static_cast<std::uint64_t>(number));
    if (number < 0 && number >= -two_63) return Json(static_cast<std::int64_t>(number));
  }
  return Json(number);
}

std::optional<Json> convert(JSCValue* value, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) return Json(nullptr);
  if (jsc_value_is_boolean(value)) return Json(jsc_value_to_boolean(value) != FALSE);
  if (jsc_value_is_number(value)) return number_json(jsc_value_to_double(value));
  if (jsc_value_is_string(value)) return Json(take_string(value));
  if (jsc_value_is_array(value)) {
    auto length_value = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(value, "length"));
    std::int32_t length = jsc_value_to_int32(length_value.get());
    Json array = Json::array();
    for (std::int32_t i = 0; i < length; ++i) {
      auto item = g_object_ptr<JSCValue>::adopt(
          jsc_value_object_get_property_at_index(value, static_cast<guint>(i)));
      auto converted = convert(item.get(), depth + 1);
      if (!converted) return std::nullopt;
      array.push_back(std::move(*converted));
    }
    return array;
  }
  if (jsc_value_is_object(value)) {
    Json object = Json::object();
    g_strv_ptr names(jsc_value_object_enumerate_properties(value));
    for (gchar** name = names.get(); name && *name; ++name) {
      auto member = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(value, *name));
      auto converted = convert(member.get(), depth + 1);
      if (!converted) return std::nullopt;
      object[*name] = std::move(*converted);
    }
    return object;
  }
  return Json(nullptr);
}

}  // namespace

std::optional<Json> json_from_jsc(JSCValue* value) { return convert(value, 0); }

std::optional<Args> args_from_jsc(std::string command, JSCValue* args) {
  if (!args || jsc_value_is_undefined(args)) return Args(std::move(command), Json::object());
  if (jsc_value_is_typed_array(args)) {
    gsize length = 0;
    auto* data = static_cast<const std::uint8_t*>(jsc_value_typed_array_get_data(args, &length));
    std::vector<std::uint8_t> bytes;
    if (data) bytes.assign(data, data + length);
    return Args(std::move(command), std::move(bytes));
  }
  if (jsc_value_is_array_buffer(args)) {
    gsize length = 0;
    auto* data = static_cast<const std::uint8_t*>(jsc_value_array_buffer_get_data(args, &length));
    std::vector<std::uint8_t> bytes;
    if (data) bytes.assign(data, data + length);
    return Args(std::move(command), std::move(bytes));
  }
  auto body = json_from_jsc(args);
  if (!body) return std::nullopt;
  return Args(std::move(command), std::move(*body));
}

std::optional<std::string> string_property(JSCValue* object, const char* name) {
  if (!object || !jsc_value_is_object(object)) return std::nullopt;
  auto member = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(object, name));
  if (!member || !jsc_value_is_string(member.get())) return std::nullopt;
  return take_string(member.get());
}

}  // namespace kavro::fw::detail
