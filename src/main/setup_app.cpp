/*
 * Opens the main window and prepares what it depends on. The shared session turns the start
 * address into the opening address, which only the window's first page uses; the init script and
 * the sign-out watcher get the plain start address. The watcher needs the created window, so it
 * comes last.
 */
#include "setup_app.hpp"

#include "boot_language.hpp"
#include "bridge_script.hpp"
#include "download_slot.hpp"
#include "identity.hpp"
#include "init_script.hpp"
#include "kavro/signin/shared_signin_switch.hpp"
#include "kavro/signin/start_shared_session.hpp"
#include "signout_watcher.hpp"
#include "start_page.hpp"

namespace kavro::shell {
namespace {

// When the opening address gives no external page, the window falls back to the local index.html.
fw::Address start_page_for(const std::string& opening_address) {
  if (auto external = external_start_page(opening_address)) return *external;
  return fw::LocalPage{"index.html"};
}

}  // namespace

kavro::expected<void, std::string> setup_app(fw::Application& app, std::string window_title,
                                             std::string start_address) {
  // The download slot is registered before the window is created, so it is in place before any
  // page can load.
  app.manage(std::make_shared<DownloadSlot>());
  const std::string opening_address = signin::start_shared_session(start_address);

  fw::WindowOptions main;
  main.label = "main";
  main.address = start_page_for(opening_address);
  main.title = std::move(window_title);
  main.inner_size = {1280, 800};
  main.min_inner_size = fw::Size{480, 360};
  main.maximized = true;
  main.drag_drop_handler = false;
  main.init_script =
      main_window_init_script(start_address, read_boot_language(identity()), bridge_script());

  auto window = app.create_window(std::move(main));
  // A window that cannot be created ends the set-up with its error text, and no watcher is
  // installed.
  if (!window) return kavro::unexpected(window.error().text);
  // The switch is read again: the watcher follows it as it stands now.
  if (signin::shared_signin_enabled()) install_signout_watcher(app, *window, start_address);
  return {};
}

}  // namespace kavro::shell
