#pragma once
// Reading page values that crossed the bridge.
#include <jsc/jsc.h>

#include <optional>
#include <string>

#include "kavro/fw/args.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

// Converts a value to JSON by walking its properties, so large strings are copied once
// and never pass through JSON text. Undefined becomes null; nesting deeper than a fixed
// limit gives nullopt.
std::optional<Json> json_from_jsc(JSCValue* value);

// The argument body of a call: a typed array or array buffer is a raw byte body,
// undefined is an empty object, anything else is JSON.
std::optional<Args> args_from_jsc(std::string command, JSCValue* args);

// A string property of an object, or nullopt when it is missing or not a string.
std::optional<std::string> string_property(JSCValue* object, const char* name);

}  // namespace kavro::fw::detail
