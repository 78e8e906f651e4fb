#pragma once
// Building blocks of record texts for the record tests.
#include <cstddef>
#include <ostream>
#include <string>

#include "record/shared_record.hpp"

namespace kavro::signin::test {

inline const std::string kUserId = "user_42-X";
inline const std::string kToken = "Ab0+-./=_~tokenXYZ";
inline constexpr long long kUpdatedAt = 1767052800123;

// A text of `length` allowed token characters, all of them used.
inline std::string token_of_length(std::size_t length) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-./=_~";
  std::string token;
  for (std::size_t i = 0; i < length; ++i) token += alphabet[i % alphabet.size()];
  return token;
}

inline std::string user_id_of_length(std::size_t length) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::string id;
  for (std::size_t i = 0; i < length; ++i) id += alphabet[i % alphabet.size()];
  return id;
}

}  // namespace kavro::signin::test

namespace kavro::signin {

inline void PrintTo(const SharedRecord& record, std::ostream* out) {
  *out << "{v " << int{record.v} << ", user_id \"" << record.user_id << "\", refresh_token \""
       << record.refresh_token << "\", updated_at " << record.updated_at << "}";
}

}  // namespace kavro::signin
