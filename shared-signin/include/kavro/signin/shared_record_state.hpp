#pragma once
// Whether the shared sign-in record is stored: what the state command and the state mode
// report.
//
// How the record is kept on Linux, for the developers of the maker's other programs: one
// item of the Secret Service, in the collection that the alias "default" names, with the
// schema name "ir.kavro.desktop.signin.Credential" and exactly two string attributes,
// "service" = "ir.kavro.desktop.signin" and "user" = "shared"; the item's label is
// "Kavro shared sign-in" and nobody reads it. The secret is the record text in UTF-8,
// content type "text/plain", at most 2,560 bytes once encoded as UTF-16 (the limit the
// Windows credential store sets for the same record):
//   {"v":1,"user_id":"…","refresh_token":"…","updated_at":<milliseconds since 1970>}
// A reader accepts the members in any order with extra members, or the array
// [v, user_id, refresh_token, updated_at?]. An item in a locked collection counts as a
// store that cannot be used: it is neither read nor replaced without an unlock.
// Readers take no lock; writers hold the device lock "device.lock" in the sign-in folder
// around every read-modify-write, and a sign-out writes "signed-out-at" there.
#include "kavro/signin/signin_context.hpp"

namespace kavro::signin {

// True when a valid record is stored; no entry, an entry that is not a valid record and a
// store that cannot be read are all false. Takes no lock and changes nothing.
bool has_shared_record(const SigninContext& ctx);

}  // namespace kavro::signin
