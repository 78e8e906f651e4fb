// A page hands the shell a 256 MiB installer in base64 pieces, side by side in the same run
// with the bare engine carrying the same strings; then the decoder alone beside a copy.
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "chunk_driver.hpp"
#include "decoder_alone.hpp"
#include "dispatch_command.hpp"
#include "download_slot.hpp"
#include "kavro/fw/application.hpp"
#include "shell_config.hpp"
#include "side.hpp"

namespace kavro::bench {
namespace {

constexpr std::array<int, 3> kChunkBytes{64 << 10, 512 << 10, 2 << 20};
constexpr int kMaxRuns = 5;

struct Step {
  bool raw;
  int chunk_bytes;
  int run;
};

// Works through the measurements strictly one at a time. run_next() starts a step and returns; the
// page's result arrives later in finished(), which records it and starts the next one. Both views
// must be set before the chain begins, and app before it ends, because the last step prints the
// table and asks the application to exit.
struct Plan {
  std::vector<Step> steps;
  std::size_t next = 0;
  WebKitWebView* raw_view = nullptr;
  WebKitWebView* shell_view = nullptr;
  fw::Application* app = nullptr;
  int runs;
  // MiB/s by run, chunk size and side.
  double rate[kMaxRuns][kChunkBytes.size()][2] = {};

  // The count is held to 1 to 5 because the run number indexes rate, which has room for kMaxRuns;
  // an argument that atoi reads as 0 gives one run.
  explicit Plan(int run_count) : runs(std::clamp(run_count, 1, kMaxRuns)) {
    for (int run = 0; run < runs; ++run) {
      for (std::size_t size = 0; size < kChunkBytes.size(); ++size) {
        // The side that goes first flips with each run and each size, so neither always gets the
        // earlier turn. In run 0 the bare engine leads for 64 KiB and 2 MiB and the shell for 512
        // KiB; run 1 is the reverse. Five runs make 5 * 3 * 2 = 30 steps.
        const bool raw_first = (run + static_cast<int>(size)) % 2 == 0;
        steps.push_back({raw_first, kChunkBytes[size], run});
        steps.push_back({!raw_first, kChunkBytes[size], run});
      }
    }
  }
  void start_when_ready() {
    // Each side calls this when its page is ready, in either order. The first call finds the other
    // view still null and does nothing; the second starts step 0.
    if (raw_view && shell_view && next == 0) run_next();
  }
  void run_next() {
    if (next == steps.size()) return print_and_quit();
    const Step& step = steps[next];
    start_measure(step.raw ? raw_view : shell_view, step.chunk_bytes);
  }
  void finished(double ms) {
    const Step& step = steps[next];
    std::fprintf(stderr, "run %d, %d KiB, %s: %.0f ms\n", step.run + 1, step.chunk_bytes >> 10,
                 step.raw ? "bare" : "shell", ms);
    std::size_t size = 0;
    while (kChunkBytes[size] != step.chunk_bytes) ++size;
    // A step of 2000 ms gives 256 / 2 = 128 MiB/s. Slot 0 is the bare engine and slot 1 the shell,
    // the order in which print_and_quit() reads them.
    rate[step.run][size][step.raw ? 0 : 1] = kTotalMiB / (ms / 1000.0);
    // This has to come before run_next(), which picks the step from it; otherwise the same step
    // would be measured again and the plan would never end.
    ++next;
    run_next();
  }
  void print_and_quit() {
    std::printf("256 MiB in base64 chunks, decoded MiB/s (bare engine: the same strings posted and read)\n");
    std::printf("run  chunk     bare engine  shell commands  shell/bare\n");
    for (int run = 0; run < runs; ++run) {
      for (std::size_t size = 0; size < kChunkBytes.size(); ++size) {
        const double raw = rate[run][size][0], shell = rate[run][size][1];
        std::printf("%3d  %4d KiB  %11.1f  %14.1f  %10.2f\n", run + 1, kChunkBytes[size] >> 10, raw, shell,
                    shell / raw);
      }
    }
    std::fflush(stdout);
    app->request_exit(0);
  }
};

// The hooks that the driver calls, here as shell commands. The ready call comes last, when the
// hooks exist, so no measurement can start before them.
constexpr char kPage[] = R"(
const S = window.__SHELL__;
const begin = total => S.invoke('kavro_update_begin', {filename: 'bench.deb', total});
const send = text => S.invoke('kavro_update_chunk', {data: text});
const finish = result => S.invoke('bench_finish', result);
S.invoke('bench_ready', {});
)";

}  // namespace
}  // namespace kavro::bench

// Optional argument: the number of runs (1 to 5, default 5), fewer for profiling.
int main(int argc, char** argv) {
  using namespace kavro;
  gtk_init();
  bench::Plan plan(argc > 1 ? std::atoi(argv[1]) : 5);
  fw::AppConfig config = shell::build_app_config();
  // The shell's own check is moved out before the member is replaced, because the new one captures
  // it and passes on every command without the bench prefix.
  auto shell_check = std::move(config.check_permission);
  config.check_permission = [shell_check](std::string_view command, const fw::Caller& caller) {
    return command.starts_with("bench_") ? fw::Verdict::Allowed : shell_check(command, caller);
  };
  // The page is one of the application's own, which the capability grants every command.
  const std::string html = "<!DOCTYPE html><script>" + bench::chunk_driver_script() + bench::kPage + "</script>";
  // The asset only points at the characters of html, so html must stay alive and unchanged while
  // pages are served. It is declared before app in main and is therefore destroyed after it.
  config.local_assets.push_back(
      {"/bench.html", {reinterpret_cast<const std::uint8_t*>(html.data()), html.size()}});
  auto app = fw::ApplicationBuilder()
                 .setup([&](fw::Application& application) -> kavro::expected<void, std::string> {
                   plan.app = &application;
                   application.manage(std::make_shared<shell::DownloadSlot>());
                   fw::WindowOptions options;
                   options.label = "main";
                   options.address = fw::LocalPage{"bench.html"};
                   options.title = "bench";
                   auto window = application.create_window(std::move(options));
                   if (!window) return kavro::unexpected(window.error().text);
                   bench::open_raw_side(
                       [&plan](WebKitWebView* view) {
                         plan.raw_view = view;
                         plan.start_when_ready();
                       },
                       [&plan](double ms) { plan.finished(ms); });
                   return {};
                 })
                 .command_handler([&plan](fw::CommandCall&& call) {
                   if (call.name() == "bench_ready") {
                     auto window = call.window();
                     if (window) plan.shell_view = static_cast<WebKitWebView*>(window->native_web_view());
                     call.resolve(nullptr);
                     plan.start_when_ready();
                     return true;
                   }
                   if (call.name() == "bench_finish") {
                     const double ms = call.args().get<double>("ms").value_or(0);
                     if (auto error = call.args().get<std::string>("error")) {
                       std::fprintf(stderr, "the shell's side failed: %s\n", error->c_str());
                     }
                     // The page gets its answer before the plan moves on, since finished() may
                     // start the next measurement in this same page or ask the application to
                     // exit.
                     call.resolve(nullptr);
                     plan.finished(ms);
                     return true;
                   }
                   return shell::dispatch_command(std::move(call));
                 })
                 .build(std::move(config));
  if (!app) {
    std::fprintf(stderr, "%s\n", app.error().c_str());
    return 1;
  }
  (*app)->run();
  // Runs after the event loop has returned, so the decoder is not timed while page measurements
  // are in progress.
  bench::print_decoder_runs();
  return 0;
}
