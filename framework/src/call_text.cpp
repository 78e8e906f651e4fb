/*
 * Splits the one-string form of a page call into key, origin, command and arguments. The nesting
 * of the body is measured before the JSON parser sees it, so overly deep text is never parsed. A
 * missing header line gives nullopt, while an unusable body still returns the key and origin, with
 * no command.
 */
#include "call_text.hpp"

namespace kavro::fw::detail {

namespace {

// The nesting depth of JSON text, strings skipped; stops counting past `limit`.
int nesting_depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<CallText> parse_call_text(std::string_view text) {
  const auto key_end = text.find('\n');
  if (key_end == std::string_view::npos) return std::nullopt;
  const auto origin_end = text.find('\n', key_end + 1);
  if (origin_end == std::string_view::npos) return std::nullopt;
  CallText call;
  call.key = text.substr(0, key_end);
  call.origin = text.substr(key_end + 1, origin_end - key_end - 1);
  call.args = Json::object();
  const std::string_view body = text.substr(origin_end + 1);
  // The arguments sit one level below the outer array.
  if (nesting_depth(body, kMaxArgsDepth + 1) > kMaxArgsDepth + 1) {
    // With a limit of 64, a body of 65 levels passes and one of 66 stops here.
    call.too_deep = true;
    return call;
  }
  Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  // Malformed JSON also ends here, since a discarded value is not an array.
  if (!parsed.is_array() || parsed.size() != 2 || !parsed[0].is_string()) return call;
  call.command = std::move(parsed[0].get_ref<std::string&>());
  if (!parsed[1].is_null()) call.args = std::move(parsed[1]);
  return call;
}

}  // namespace kavro::fw::detail
