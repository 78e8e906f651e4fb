#pragma once
// The strict reader of the shared record's text, as stored by any of the maker's programs.
#include <cstddef>
#include <optional>
#include <string_view>

#include "record/shared_record.hpp"

namespace kavro::signin {

// Skipped member values nested deeper than this are refused, which bounds the reader's
// work on hostile text.
inline constexpr std::size_t kMaxRecordNesting = 64;

// The record in `text` when the text is a well-formed record form (an object with the four
// members, or an array of three or four elements) and the record passes its checks;
// nullopt otherwise.
std::optional<SharedRecord> read_record_text(std::string_view text);

}  // namespace kavro::signin
