#include "boot_language.hpp"

#include <limits>

#include "kavro/base/unicode.hpp"
#include "kavro/platform/language_id.hpp"
#include "kavro/platform/process.hpp"

namespace kavro::shell {

std::vector<std::string> registry_candidates(const Identity& id) {
  std::vector<std::string> candidates;
  if (id.publisher) candidates.push_back(*id.publisher);
  if (auto first = id.identifier.find('.'); first != std::string::npos) {
    auto rest = std::string_view(id.identifier).substr(first + 1);
    candidates.emplace_back(rest.substr(0, rest.find('.')));
  }
  return candidates;
}

std::optional<std::uint32_t> parse_reg_language(std::string_view reg_stdout) {
  std::u32string text = decode_utf8_lossy(reg_stdout);
  std::size_t end = text.size();
  while (end > 0 && is_white_space(text[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && !is_white_space(text[begin - 1])) --begin;
  std::u32string_view word(text.data() + begin, end - begin);
  if (!word.empty() && word.front() == U'+') word.remove_prefix(1);
  if (word.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char32_t c : word) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - U'0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::string boot_language_for(std::uint32_t language_id) {
  switch (language_id & platform::kPrimaryLanguageMask) {
    case platform::kLangPersian: return "fa";
    case platform::kLangEnglish: return "en";
    case platform::kLangArabic: return "ar";
    default: return "";
  }
}

std::string read_boot_language(const Identity& id) {
  for (const auto& candidate : registry_candidates(id)) {
    const std::string key = "HKCU\\Software\\" + candidate + "\\" + id.product_name;
    auto run = platform::run_captured("reg", {"query", key, "/v", "Installer Language"},
                                      {.no_console_window = true});
    if (!run) continue;
    if (auto number = parse_reg_language(run->out)) return boot_language_for(*number);
  }
  return "";
}

}  // namespace kavro::shell
