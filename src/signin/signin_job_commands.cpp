#include <string>
#include <utility>

#include "blocking_job.hpp"
#include "kavro/signin/last_seen_signed_out_at.hpp"
#include "kavro/signin/shared_signin_switch.hpp"
#include "kavro/signin/signed_out_marker.hpp"
#include "kavro/signin/signin_dir.hpp"
#include "kavro/signin/signin_log.hpp"
#include "kavro/url/url.hpp"
#include "signin_commands.hpp"

namespace kavro::shell {
namespace {

using TextJob = signin::JobResult (*)(std::filesystem::path dir, std::string text);

// Mint and share: the text argument goes to the job and nowhere else.
void run_text_job(fw::CommandCall& call, OwnPageCheck is_own_page, const char* argument,
                  TextJob job) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  auto text = call.args().get<std::string>(argument);
  if (!text) return call.reject(text.error());
  if (!is_own_page(*window)) return call.reject("no");
  if (!signin::shared_signin_enabled()) return call.resolve(false);
  run_blocking_job(
      call,
      [job, dir = signin::signin_dir(), text = std::move(*text)]() mutable {
        return job(std::move(dir), std::move(text));
      },
      reply_job_result);
}

// The forget that both forget commands share; `finish` gets its result on the main
// thread. With the switch off nothing is started and the result is false.
void forget_shared(fw::CommandCall& call, JobFinish finish) {
  if (!signin::shared_signin_enabled()) return finish(call, false);
  run_blocking_job(call, [dir = signin::signin_dir()] { return signin::forget_job(dir); },
                   std::move(finish));
}

}  // namespace

void kavro_signin_mint(fw::CommandCall& call, OwnPageCheck is_own_page) {
  run_text_job(call, is_own_page, "access", signin::mint_job);
}

void kavro_signin_share(fw::CommandCall& call, OwnPageCheck is_own_page) {
  run_text_job(call, is_own_page, "ticket", signin::adopt_job);
}

void kavro_signin_forget(fw::CommandCall& call) { forget_shared(call, reply_job_result); }

void kavro_signin_forget_here(fw::CommandCall& call, OwnPageCheck is_own_page,
                              const std::string& panel_address) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("no");
  forget_shared(call, [panel_address](fw::CommandCall& done, signin::JobResult result) {
    if (!result) return done.reject(std::move(result.error()));
    // Declared as this process's own sign-out, so the watcher does not act on it again.
    signin::swap_last_seen_signed_out_at(signin::read_signed_out_at(signin::signin_dir()));
    signin::signin_log("forget: this app clears its cookies now");
    if (auto caller = done.window()) {
      (void)caller->clear_all_browsing_data();
      if (auto panel = url::parse(panel_address)) (void)caller->navigate(*panel);
    }
    done.resolve(*result);
  });
}

}  // namespace kavro::shell
