#pragma once
// Load, store and delete of the shared record in its credential entry. No lock is taken
// here: callers that read, change and write the record hold the device lock around it.
#include <optional>
#include <string_view>

#include "kavro/base/expected.hpp"
#include "kavro/signin/signin_context.hpp"
#include "record/shared_record.hpp"
#include "store/credential_entry.hpp"

namespace kavro::signin {

// The stored record; nullopt when the entry is absent or its text is not a valid record;
// a failure when the store cannot be read.
kavro::expected<std::optional<SharedRecord>, StoreFailure> load_shared_record(
    const SigninContext& ctx);

// Replaces the entry's text, creating the entry when absent. A text over the store's size
// limit fails before anything is written, so the previous entry stays.
kavro::expected<void, StoreFailure> store_shared_record(const SigninContext& ctx,
                                                        std::string_view text);

// Removes the entry; an absent entry counts as done.
kavro::expected<void, StoreFailure> delete_shared_record(const SigninContext& ctx);

}  // namespace kavro::signin
