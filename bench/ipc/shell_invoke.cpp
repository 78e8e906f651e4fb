/*
 * Times the driver page through the shell's own call path instead of a bare message handler. One
 * function builds an application from the shell's configuration, opens a window with the page as
 * inline HTML and blocks in run(). The command handler stamps each call on arrival and then passes
 * it to the shell's dispatcher. A closing command brings the page's throughput figure and requests
 * the exit that lets the function return its results. The lambdas refer to locals of that
 * function, so those are declared before the application and outlive it.
 */
#include "shell_invoke.hpp"

#include <chrono>

#include "dispatch_command.hpp"
#include "kavro/fw/application.hpp"
#include "shell_config.hpp"

namespace kavro::bench {
namespace {

constexpr char kFinish[] = "bench_finish";

struct ShellRunState {
  RoundTrips result;
  int expected = 0;
  int seen = 0;
  std::chrono::steady_clock::time_point last;
  double cpu_start = 0;
};

}  // namespace

RoundTrips shell_invoke_round_trips(int sequential, int batches) {
  ShellRunState run;
  run.expected = sequential - 1;

  fw::AppConfig config = shell::build_app_config();
  // The shell's own table decides every call but the benchmark's closing one.
  auto shell_check = std::move(config.check_permission);
  // The original check was moved out first because this assignment overwrites the field that held
  // it.
  config.check_permission = [shell_check](std::string_view command, const fw::Caller& caller) {
    return command == kFinish ? fw::Verdict::Allowed : shell_check(command, caller);
  };

  const std::string html =
      "<!DOCTYPE html><script>" + driver_script(sequential, batches) +
      "const S = window.__SHELL__;\n"
      "drive(i => S.invoke('kavro_app_ready', {n: i}), v => S.invoke('bench_finish', {v}));\n"
      "</script>";

  auto app = fw::ApplicationBuilder()
                 .setup([&html](fw::Application& application) -> kavro::expected<void, std::string> {
                   fw::WindowOptions options;
                   options.label = "main";
                   options.address = fw::LocalPage{"index.html"};
                   options.title = "bench";
                   auto window = application.create_window(std::move(options));
                   if (!window) return kavro::unexpected(window.error().text);
                   if (auto loaded = window->load_html(html, "https://panel.kavro.ir/bench"); !loaded) {
                     return kavro::unexpected(loaded.error().text);
                   }
                   return {};
                 })
                 .command_handler([&run](fw::CommandCall&& call) {
                   // Handled before the counters, so the closing call is never taken for a round
                   // trip. A missing `v` gives a throughput of 0.
                   if (call.name() == kFinish) {
                     run.result.in_flight_calls_per_s = call.args().get<double>("v").value_or(0);
                     call.resolve(nullptr);
                     call.app().request_exit(0);
                     return true;
                   }
                   const auto now = std::chrono::steady_clock::now();
                   // With sequential = 100, expected is 99: indices 200 to 298 store a gap, and
                   // index 299 closes the CPU span.
                   if (run.seen >= 200 && run.seen < 200 + run.expected) {
                     run.result.sequential_ms.push_back(
                         std::chrono::duration<double, std::milli>(now - run.last).count());
                   }
                   if (run.seen == 200) run.cpu_start = thread_cpu_us();
  if (run.seen == 200 + run.expected) {
    run.result.main_thread_cpu_us_per_call =
        (thread_cpu_us() - run.cpu_start) / static_cast<double>(run.expected);
  }
  run.last = now;
                   ++run.seen;
                   // Comes last because the call is moved away; its cost falls into the gap that
                   // the next call records.
                   return shell::dispatch_command(std::move(call));
                 })
                 .build(std::move(config));
  // If the build fails nothing runs, and the caller gets an empty series with zero figures.
  if (app) (*app)->run();
  return run.result;
}

}  // namespace kavro::bench
