#include <idn2.h>

#include <cstdlib>
#include <memory>

#include "ascii.hpp"
#include "idna_label.hpp"

namespace kavro::url::detail {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

LibraryAnswer library_to_ascii(std::string_view label) {
  const std::string terminated(label);
  char* raw = nullptr;
  // The library's A-label round trip stays on: without it "xn--" labels pass unchecked.
  const int rc = idn2_to_ascii_8z(terminated.c_str(), &raw, IDN2_NONTRANSITIONAL);
  const std::unique_ptr<char, FreeDeleter> owned(raw);
  if (rc == IDN2_HYPHEN_STARTEND || rc == IDN2_2HYPHEN) return {IdnaStatus::HyphenRule, {}};
  if (rc != IDN2_OK || raw == nullptr) return {IdnaStatus::Invalid, {}};
  return {IdnaStatus::Ok, ascii_lowercase(raw)};
}

}  // namespace kavro::url::detail
