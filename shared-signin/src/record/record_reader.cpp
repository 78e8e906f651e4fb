#include "record/record_reader.hpp"

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace kavro::signin {
namespace {

using json = nlohmann::json;

enum class Field { V, UserId, RefreshToken, UpdatedAt, Skip };

// Receives the parser's events and keeps only what the record form allows. Any refusal
// stops the parse at once.
class RecordSax {
 public:
  bool null() { return scalar_other(); }
  bool boolean(bool) { return scalar_other(); }
  bool number_integer(json::number_integer_t value) {
    return value < 0 ? scalar_negative(value) : scalar_unsigned(static_cast<std::uint64_t>(value));
  }
  bool number_unsigned(json::number_unsigned_t value) { return scalar_unsigned(value); }
  bool number_float(json::number_float_t, const json::string_t&) { return scalar_other(); }
  bool binary(json::binary_t&) { return scalar_other(); }

  bool string(json::string_t& value) {
    Field field;
    if (!take_field(field)) return false;
    switch (field) {
      case Field::Skip: return true;
      case Field::UserId: record_.user_id = std::move(value); return true;
      case Field::RefreshToken: record_.refresh_token = std::move(value); return true;
      default: return false;
    }
  }

  bool start_object(std::size_t) { return open(Top::Object); }
  bool start_array(std::size_t) { return open(Top::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    if (depth_ != 1) return true;
    if (!keys_.insert(name).second) return false;
    if (name == "v") pending_ = Field::V;
    else if (name == "user_id") pending_ = Field::UserId;
    else if (name == "refresh_token") pending_ = Field::RefreshToken;
    else if (name == "updated_at") pending_ = Field::UpdatedAt;
    else pending_ = Field::Skip;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  // The record once the whole text has been read, before its checks.
  std::optional<SharedRecord> result() const {
    if (!finished_) return std::nullopt;
    if (top_ == Top::Array) {
      if (elements_ != 3 && elements_ != 4) return std::nullopt;
      return record_;
    }
    for (const char* required : {"v", "user_id", "refresh_token"}) {
      if (keys_.count(required) == 0) return std::nullopt;
    }
    return record_;
  }

 private:
  enum class Top { None, Object, Array };

  // Finds where a value at the current position goes; false when no value may stand here.
  bool take_field(Field& field) {
    if (depth_ == 0) return false;
    if (depth_ > 1) {
      field = Field::Skip;
      return true;
    }
    if (top_ == Top::Object) {
      field = pending_;
      return true;
    }
    switch (elements_++) {
      case 0: field = Field::V; return true;
      case 1: field = Field::UserId; return true;
      case 2: field = Field::RefreshToken; return true;
      case 3: field = Field::UpdatedAt; return true;
      default: return false;
    }
  }

  bool scalar_other() {
    Field field;
    return take_field(field) && field == Field::Skip;
  }

  bool scalar_negative(std::int64_t value) {
    Field field;
    if (!take_field(field)) return false;
    if (field == Field::Skip) return true;
    if (field != Field::UpdatedAt) return false;
    record_.updated_at = value;
    return true;
  }

  bool scalar_unsigned(std::uint64_t value) {
    Field field;
    if (!take_field(field)) return false;
    switch (field) {
      case Field::Skip: return true;
      case Field::V:
        if (value > std::numeric_limits<std::uint8_t>::max()) return false;
        record_.v = static_cast<std::uint8_t>(value);
        return true;
      case Field::UpdatedAt:
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return false;
        }
        record_.updated_at = static_cast<std::int64_t>(value);
        return true;
      default: return false;
    }
  }

  bool open(Top kind) {
    if (depth_ == 0) {
      if (finished_) return false;
      top_ = kind;
    } else {
      Field field;
      if (!take_field(field) || field != Field::Skip) return false;
    }
    if (depth_ >= kMaxRecordNesting) return false;
    ++depth_;
    return true;
  }

  bool close() {
    if (depth_ == 0) return false;
    if (--depth_ == 0) finished_ = true;
    return true;
  }

  SharedRecord record_{0, {}, {}, 0};
  Top top_ = Top::None;
  std::size_t depth_ = 0;
  std::size_t elements_ = 0;
  Field pending_ = Field::Skip;
  std::set<std::string, std::less<>> keys_;
  bool finished_ = false;
};

}  // namespace

std::optional<SharedRecord> read_record_text(std::string_view text) {
  // The parser would skip a byte-order mark silently; the record form allows only white
  // space around the value.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  // The parser takes a NUL byte for the end of the input, which would hide whatever
  // follows it; JSON allows the byte nowhere, so the text cannot be a record.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  RecordSax sax;
  bool parsed = false;
  try {
    parsed = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true);
  } catch (const json::exception&) {
    return std::nullopt;
  }
  if (!parsed) return std::nullopt;
  std::optional<SharedRecord> record = sax.result();
  if (!record || !is_valid_record(*record)) return std::nullopt;
  return record;
}

}  // namespace kavro::signin
