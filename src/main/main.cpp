/*
 * Chooses between a command-line sign-in mode, whose result is the exit code, and the desktop
 * shell. For the shell, environment defaults, start address and title are settled first, then the
 * configuration is built on its own thread and handed to the application, whose run gives the exit
 * code.
 */
#include <string>
#include <vector>

#include "dispatch_command.hpp"
#include "env_defaults.hpp"
#include "fatal.hpp"
#include "kavro/platform/thread.hpp"
#include "launch_mode.hpp"
#include "setup_app.hpp"
#include "shell_config.hpp"
#include "signin_modes.hpp"
#include "start_address.hpp"
#include "window_title.hpp"

namespace {

constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;

}  // namespace

int main(int argc, char** argv) {
  using namespace kavro::shell;
  const std::vector<std::string> args(argv, argv + argc);

  // A sign-in mode returns here, before any environment default is applied or any configuration is
  // built.
  if (auto mode = launch_mode(args); mode != LaunchMode::Shell) return run_signin_mode(mode);

  apply_env_defaults();
  std::string start_address = choose_start_address(args);
  std::string title = window_title();

  kavro::fw::AppConfig config;
  // The lambda writes config through a reference and the builder reads it below, so the work must
  // be finished when this call returns.
  auto built = kavro::platform::run_on_thread_with_stack("kavro-config", kConfigStackBytes,
                                                         [&config] { config = build_app_config(); });
  if (!built) fatal_stop("unable to create thread with 8MiB stack: " + built.error());

  auto app = kavro::fw::ApplicationBuilder()
                 .setup([title = std::move(title), start = std::move(start_address)](
                            kavro::fw::Application& application) mutable {
                   return setup_app(application, std::move(title), std::move(start));
                 })
                 .command_handler(dispatch_command)
                 .build(std::move(config));
  if (!app) fatal_stop("error while running kavro desktop shell: " + app.error());
  return (*app)->run();
}
