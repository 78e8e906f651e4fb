#include "signin_modes.hpp"

#include <cstdio>
#include <string>

#include "kavro/signin/new_signin_context.hpp"
#include "kavro/signin/shared_record_state.hpp"
#include "kavro/signin/sign_out_shared.hpp"
#include "kavro/signin/signin_dir.hpp"

namespace kavro::shell {
namespace {

// The caller sees the line only when it supplied the stream; a line that cannot be
// written leaves the exit code as it is.
void write_line(std::FILE* stream, const std::string& text) {
  const std::string line = text + "\n";
  (void)std::fwrite(line.data(), 1, line.size(), stream);
  (void)std::fflush(stream);
}

int print_state(const signin::SigninContext& ctx) {
  const bool signed_in = signin::has_shared_record(ctx);
  write_line(stdout, std::string("shared sign-in: ") + (signed_in ? "signed in" : "signed out"));
  return 0;
}

int sign_out(const signin::SigninContext& ctx) {
  auto signed_out = signin::sign_out_shared(ctx);
  if (!signed_out) {
    write_line(stderr, "shared sign-in: sign-out failed (" + signed_out.error().word() + ")");
    return 2;
  }
  write_line(stdout, std::string("shared sign-in: signed out (") +
                         (*signed_out ? "record removed" : "no record") + ")");
  return 0;
}

}  // namespace

int run_signin_mode(LaunchMode mode) {
  // Both modes run whatever the switch says, and never start the window layer.
  const signin::SigninContext ctx = signin::new_signin_context(signin::signin_dir());
  return mode == LaunchMode::SigninState ? print_state(ctx) : sign_out(ctx);
}

}  // namespace kavro::shell
