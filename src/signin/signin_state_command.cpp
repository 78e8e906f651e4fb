#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/shared_record_state.hpp"
#include "kavro/signin/shared_signin_switch.hpp"
#include "kavro/signin/signin_dir.hpp"
#include "signin_commands.hpp"

namespace kavro::shell {

// Reads the store on the main thread without the device lock: a reader sees the record
// before or after a concurrent write, never a part of it.
void kavro_signin_state(fw::CommandCall& call, OwnPageCheck is_own_page) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("no");
  const bool signed_in =
      signin::shared_signin_enabled() &&
      signin::has_shared_record(signin::new_signin_context(signin::signin_dir()));
  call.resolve(fw::Json{{"signed_in", signed_in}});
}

}  // namespace kavro::shell
