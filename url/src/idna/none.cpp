#include "idna_label.hpp"

namespace kavro::url::detail {

// A build without an IDNA library refuses every label that would need one: international
// host names and "xn--" labels. That is stricter than the URL Standard, never looser.
LibraryAnswer library_to_ascii(std::string_view) { return {IdnaStatus::Invalid, {}}; }

}  // namespace kavro::url::detail
