// Feeds arbitrary bytes to the record reader. Besides not crashing, an accepted text must
// give a record that passes its checks, is valid JSON holding the same fields, and whose
// compact text reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "record/record_reader.hpp"
#include "record/shared_record.hpp"

namespace {

using kavro::signin::SharedRecord;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

// The general JSON parser must see the same fields in any text the reader accepts.
void require_same_as_json(std::string_view text, const SharedRecord& record) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  require(!value.is_discarded());
  if (value.is_array()) {
    require(value.size() == 3 || value.size() == 4);
    require(value[0] == 1 && value[1] == record.user_id && value[2] == record.refresh_token);
    require(value.size() == 3 ? record.updated_at == 0 : value[3] == record.updated_at);
    return;
  }
  require(value.is_object());
  require(value["v"] == 1 && value["user_id"] == record.user_id &&
          value["refresh_token"] == record.refresh_token);
  require(value.contains("updated_at") ? value["updated_at"] == record.updated_at
                                       : record.updated_at == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto record = kavro::signin::read_record_text(text);
  if (!record) return 0;
  require(kavro::signin::is_valid_record(*record));
  require_same_as_json(text, *record);
  std::string compact = kavro::signin::shared_record_json(*record);
  auto again = kavro::signin::read_record_text(compact);
  require(again.has_value() && *again == *record);
  require(kavro::signin::shared_record_json(*again) == compact);
  return 0;
}
