/*
 * An unreadable store gives false, just like an absent or invalid record.
 */
#include "kavro/signin/shared_record_state.hpp"

#include "store/shared_record_store.hpp"

namespace kavro::signin {

bool has_shared_record(const SigninContext& ctx) {
  auto loaded = load_shared_record(ctx);
  return loaded && loaded->has_value();
}

}  // namespace kavro::signin
