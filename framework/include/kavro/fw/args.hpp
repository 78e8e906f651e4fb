#pragma once
// The page's argument object of one command call, read by key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw {

// get<T> is provided for std::string, double, float, std::uint64_t, bool, Json and
// std::vector<std::uint8_t> (an array of byte values, 0 to 255). The
// error texts name the key and the command, for example
// "invalid args `text` for command `tts_speak`: expected a string".
class Args {
 public:
  Args(std::string command, Json body);
  Args(std::string command, std::vector<std::uint8_t> raw_body);

  template <class T>
  kavro::expected<T, std::string> get(std::string_view key) const;
  // Absent or JSON null gives nullopt.
  template <class T>
  kavro::expected<std::optional<T>, std::string> get_optional(std::string_view key) const;

  // The whole JSON object, or nullptr for a raw byte body.
  const Json* raw() const;
  // The raw byte body, or nullptr for a JSON body.
  const std::vector<std::uint8_t>* raw_bytes() const;

 private:
  kavro::expected<const Json*, std::string> find(std::string_view key) const;
  std::string error_text(std::string_view key, std::string_view problem) const;
  template <class T>
  kavro::expected<T, std::string> convert(std::string_view key, const Json& value) const;

  std::string command_;
  std::variant<Json, std::vector<std::uint8_t>> body_;
};

#define KAVRO_FW_ARGS_EXTERN(T)                                                          \
  extern template kavro::expected<T, std::string> Args::get<T>(std::string_view) const; \
  extern template kavro::expected<std::optional<T>, std::string> Args::get_optional<T>( \
      std::string_view) const;
KAVRO_FW_ARGS_EXTERN(std::string)
KAVRO_FW_ARGS_EXTERN(double)
KAVRO_FW_ARGS_EXTERN(float)
KAVRO_FW_ARGS_EXTERN(std::uint64_t)
KAVRO_FW_ARGS_EXTERN(bool)
KAVRO_FW_ARGS_EXTERN(Json)
KAVRO_FW_ARGS_EXTERN(std::vector<std::uint8_t>)
#undef KAVRO_FW_ARGS_EXTERN

}  // namespace kavro::fw
