/*
 * Forwards the public handle's calls to the AppCore it owns. Exit requests, posted work and events
 * are wrapped in closures and handed to the core's post, while window creation and lookup, managed
 * state and configuration go straight through and return their result. ApplicationBuilder collects
 * the setup and the command handler, and its build makes a core, initialises it and only then
 * wraps it in an Application.
 */
#include "kavro/fw/application.hpp"

#include "app_core.hpp"
#include "main_thread.hpp"
#include "window_core.hpp"

namespace kavro::fw {

Application::Application(std::unique_ptr<detail::AppCore> core) : core_(std::move(core)) {
  // The core keeps this plain pointer for app(), so it is still null while build runs init().
  core_->attach(this);
}

// Defaulted here because destroying the unique_ptr needs the complete AppCore type.
Application::~Application() = default;

int Application::run() { return core_->run(); }

void Application::request_exit(int code) {
  core_->post([code](detail::AppCore& core) { core.request_exit(code); });
}

void Application::post(std::function<void()> work) {
  core_->post([work = std::move(work)](detail::AppCore&) { work(); });
}

void Application::emit(std::string event, Json payload) {
  emit_json_text(std::move(event), detail::payload_text(payload));
}

void Application::emit_json_text(std::string event, std::string payload_json) {
  core_->post([event = std::move(event), payload = std::move(payload_json)](detail::AppCore& core) {
    core.emit(nullptr, event, payload);
  });
}

void Application::emit_to(std::string label, std::string event, Json payload) {
  // The payload becomes text at the call, so the closure owns plain strings and &label below
  // points at its own copy.
  core_->post([label = std::move(label), event = std::move(event),
               payload = detail::payload_text(payload)](detail::AppCore& core) {
    core.emit(&label, event, payload);
  });
}

kavro::expected<Window, WindowError> Application::create_window(WindowOptions options) {
  return core_->create_window(std::move(options));
}

std::optional<Window> Application::window(std::string_view label) {
  auto found = core_->find(label);
  if (!found) return std::nullopt;
  return Window(found);
}

std::vector<Window> Application::windows() {
  std::vector<Window> all;
  for (const auto& window : core_->window_list()) all.emplace_back(window);
  return all;
}

bool Application::manage_erased(std::type_index type, std::shared_ptr<void> state) {
  return core_->manage(type, std::move(state));
}

std::shared_ptr<void> Application::state_erased(std::type_index type) const { return core_->state(type); }

TaskRuntime& Application::tasks() { return core_->tasks(); }

const AppConfig& Application::config() const { return core_->config(); }

ApplicationBuilder& ApplicationBuilder::setup(Setup setup) {
  setup_ = std::move(setup);
  return *this;
}

ApplicationBuilder& ApplicationBuilder::command_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

kavro::expected<std::unique_ptr<Application>, std::string> ApplicationBuilder::build(AppConfig config) {
  detail::mark_main_thread();
  // The setup and handler are moved out, so a builder serves one build.
  auto core = std::make_unique<detail::AppCore>(std::move(config), std::move(setup_), std::move(handler_));
  auto ready = core->init();
  if (!ready) return kavro::unexpected(ready.error());
  return std::unique_ptr<Application>(new Application(std::move(core)));
}

}  // namespace kavro::fw
