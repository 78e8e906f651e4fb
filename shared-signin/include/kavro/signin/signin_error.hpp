#pragma once
// The failure of a shared sign-in operation. Callers print, log or reply only its word.
#include <string>
#include <variant>

namespace kavro::signin {

struct SigninError {
  enum class Kind { Busy, Refused, NoVault, Other };
  Kind kind = Kind::Other;
  std::string other_word;  // the word of an Other error

  static SigninError busy() { return {Kind::Busy, {}}; }
  static SigninError refused() { return {Kind::Refused, {}}; }
  static SigninError no_vault() { return {Kind::NoVault, {}}; }
  static SigninError other(std::string word) { return {Kind::Other, std::move(word)}; }

  std::string word() const {
    switch (kind) {
      case Kind::Busy: return "busy";
      case Kind::Refused: return "refused";
      case Kind::NoVault: return "no-vault";
      case Kind::Other: return other_word;
    }
    return other_word;
  }
  bool operator==(const SigninError&) const = default;
};

}  // namespace kavro::signin
