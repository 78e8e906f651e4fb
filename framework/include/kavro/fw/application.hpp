#pragma once
// The application: its event loop, windows, command handler, shared state and tasks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "kavro/base/expected.hpp"
#include "kavro/fw/app_config.hpp"
#include "kavro/fw/command_call.hpp"
#include "kavro/fw/task_runtime.hpp"
#include "kavro/fw/types.hpp"
#include "kavro/fw/window.hpp"

namespace kavro::fw {

namespace detail {
class AppCore;
}

class Application {
 public:
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // Runs the event loop until exit; 0 when the last window closed, else the requested code.
  int run();
  void request_exit(int code);                // thread-safe
  void post(std::function<void()> work);      // thread-safe: runs on the main thread
  void emit(std::string event, Json payload);  // thread-safe: to every listening page
  // Thread-safe: as emit, with the payload given as JSON text, so its key order is kept.
  void emit_json_text(std::string event, std::string payload_json);
  // Thread-safe: to the listening pages of the windows labelled `label`.
  void emit_to(std::string label, std::string event, Json payload);

  kavro::expected<Window, WindowError> create_window(WindowOptions options);  // main thread
  std::optional<Window> window(std::string_view label);                      // main thread
  std::vector<Window> windows();                                             // main thread

  // Registers shared state of type T once; false (the existing one stays) if already there.
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    return manage_erased(typeid(T), std::static_pointer_cast<void>(std::move(state)));
  }
  // nullptr when no state of type T is registered.
  template <class T>
  std::shared_ptr<T> state() const {
    return std::static_pointer_cast<T>(state_erased(typeid(T)));
  }

  TaskRuntime& tasks();
  const AppConfig& config() const;

 private:
  friend class ApplicationBuilder;
  explicit Application(std::unique_ptr<detail::AppCore> core);

  bool manage_erased(std::type_index type, std::shared_ptr<void> state);
  std::shared_ptr<void> state_erased(std::type_index type) const;

  std::unique_ptr<detail::AppCore> core_;
};

class ApplicationBuilder {
 public:
  using Setup = std::function<kavro::expected<void, std::string>(Application&)>;

  // Runs once on the main thread when the loop is ready, before any window. A failure
  // stops the process with a message carrying its text.
  ApplicationBuilder& setup(Setup setup);
  ApplicationBuilder& command_handler(CommandHandler handler);
  // Creates the event loop on the calling thread, which becomes the main thread.
  kavro::expected<std::unique_ptr<Application>, std::string> build(AppConfig config);

 private:
  Setup setup_;
  CommandHandler handler_;
};

}  // namespace kavro::fw
