#include "facilities/accelerator.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace kavro::fw::detail {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Each modifier name a page may write, and the toolkit's name for it. "Cmd" and "Super"
// mean the logo key; "CmdOrCtrl" is the control key on this platform.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kModifiers{{
    {"ctrl", "<Control>"},      {"control", "<Control>"}, {"cmdorctrl", "<Control>"},
    {"commandorcontrol", "<Control>"}, {"shift", "<Shift>"}, {"alt", "<Alt>"},
    {"option", "<Alt>"},       {"super", "<Super>"},    {"cmd", "<Super>"},
    {"command", "<Super>"},    {"meta", "<Meta>"},
}};

}  // namespace

kavro::expected<std::string, std::string> accelerator_to_toolkit(std::string_view text) {
  const std::string written(text);
  auto refuse = [&] { return kavro::unexpected("invalid accelerator `" + written + "`"); };
  std::string modifiers;
  while (true) {
    auto plus = text.find('+');
    // A trailing "+" alone is the plus key, not a separator.
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    std::string name = lower(text.substr(0, plus));
    auto found = std::find_if(kModifiers.begin(), kModifiers.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (found == kModifiers.end()) return refuse();
    if (modifiers.find(found->second) == std::string::npos) modifiers += found->second;
    text.remove_prefix(plus + 1);
  }
  if (text.empty()) return refuse();
  std::string key(text);
  if (key.size() == 1) {
    key = key == "+" ? std::string("plus") : lower(key);
  } else {
    // Names that pages write differently from the toolkit.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kKeys{{
        {"space", "space"}, {"enter", "Return"}, {"esc", "Escape"}, {"backspace", "BackSpace"},
        {"pageup", "Page_Up"}, {"pagedown", "Page_Down"}, {"plus", "plus"}, {"del", "Delete"},
    }};
    std::string name = lower(key);
    for (const auto& [from, to] : kKeys) {
      if (name == from) key = to;
    }
  }
  for (char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && key.size() > 1) return refuse();
  }
  return modifiers + key;
}

}  // namespace kavro::fw::detail
