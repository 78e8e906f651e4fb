// Start-up of the shell beside a bare toolkit window with one web view, both loading the
// same page from the same local server, alternating in one run (shell, bare, bare, shell,
// ...). Run inside run-in-sandbox, on a display, with a session bus.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "kavro/test_support/https_stub.hpp"
#include "kavro/test_support/process_table.hpp"
#include "map_watch.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr char kAddress[] = "https://panel.kavro.ir/app/tamsel";

// A page of some substance that reports its navigation timing once its load event ran.
const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Tamsel Roster</title>
<style>body{font:16px sans-serif;margin:2em}li{padding:.2em}</style></head><body>
<h1>Roster</h1><ul id="list"></ul>
<script>
const list = document.getElementById('list');
for (let i = 0; i < 200; i++) { const li = document.createElement('li'); li.textContent = 'Row ' + i; list.appendChild(li); }
addEventListener('load', () => setTimeout(() => {
  const n = performance.getEntriesByType('navigation')[0];
  fetch('/loaded', {method: 'POST', body: JSON.stringify({
    origin: performance.timeOrigin, request: n.requestStart, response: n.responseStart, load: n.loadEventStart})});
}, 0));
</script></body></html>)";

// Wall-clock time, because the page's performance.timeOrigin also counts from the Unix epoch; a
// steady clock could not be set against it.
double epoch_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Shared between the stub's POST handler, which stores the page's report, and measure(), which
// waits for it; `mutex` guards `loaded`.
struct Reports {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<json> loaded;
};

struct Sample {
  double start_to_load = 0, start_to_map = 0, commit_to_load = 0, request_to_load = 0;
  double ui_mib = 0, web_mib = 0, network_mib = 0;
};

double rss_mib(pid_t pid) { return static_cast<double>(kavro::test_support::resident_kib(pid)) / 1024.0; }

// Runs one start from spawn to kill. Returns nullopt if the spawn fails, or if the window or the
// page's report is still missing after 60 seconds. The first argument must be a path, since
// posix_spawn does not search PATH.
std::optional<Sample> measure(const std::vector<std::string>& argv_text, kavro::bench::MapWatch& watch, Reports& reports) {
  {
    // A report left from an earlier run would otherwise end the wait at once.
    std::lock_guard lock(reports.mutex);
    reports.loaded.reset();
  }
  // The pointers borrow from argv_text, and the list must end in a null pointer.
  std::vector<char*> argv;
  for (const auto& a : argv_text) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  watch.drain();  // events of earlier runs are dropped
  // Two clocks are read: the epoch time is compared with the page's timings, the steady one serves
  // the deadline and the map time.
  const double start_epoch = epoch_ms();
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;

  std::optional<double> mapped;
  std::optional<json> loaded;
  const auto deadline = start + std::chrono::seconds(60);
  // Needs both events, in either order. While the report is outstanding, the 1 ms wait also sets
  // how often the X queue is polled, and so how finely the map time is resolved.
  while ((!mapped || !loaded) && Clock::now() < deadline) {
    if (!mapped && watch.mapped(pid)) mapped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::unique_lock lock(reports.mutex);
    reports.changed.wait_for(lock, std::chrono::milliseconds(1), [&] { return reports.loaded.has_value(); });
    if (reports.loaded) loaded = reports.loaded;
  }
  std::optional<Sample> sample;
  if (mapped && loaded) {
    // Memory once the page has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Sample s;
    const json& t = *loaded;
    // Page times are relative to its origin: origin 1000500, load 300 and start 1000000 give 800
    // ms.
    s.start_to_load = t["origin"].get<double>() + t["load"].get<double>() - start_epoch;
    s.start_to_map = *mapped;
    // Both values are page-relative, so this and the next difference need no clock conversion.
    s.commit_to_load = t["load"].get<double>() - t["response"].get<double>();
    s.request_to_load = t["load"].get<double>() - t["request"].get<double>();
    s.ui_mib = rss_mib(pid);
    // Memory is read while the processes still live. Several matching processes add up into one
    // figure. The substrings stop where Linux cuts process names at 15 characters, as in
    // WebKitWebProces.
    for (const auto& process : kavro::test_support::descendants_of(pid)) {
      // The web process runs below the sandbox launcher.
      if (process.name.find("WebProces") != std::string::npos) s.web_mib += rss_mib(process.pid);
      if (process.name.find("NetworkPr") != std::string::npos) s.network_mib += rss_mib(process.pid);
    }
    sample = s;
  }
  // Descendants go first: once the parent is dead they are reparented and could no longer be found
  // from `pid`. This also runs after a timeout, so a stuck start does not weigh on the next one.
  for (const auto& process : kavro::test_support::descendants_of(pid)) kill(process.pid, SIGKILL);
  kill(pid, SIGKILL);
  int status = 0;
  // Reaps the child, which would otherwise remain as a zombie.
  waitpid(pid, &status, 0);
  return sample;
}

// Takes a copy because it sorts. An even count averages the middle two, so {1, 2, 4, 9} gives 3;
// an empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print_sample(const char* side, int run, const Sample& s) {
  std::printf("%2d %-5s start->load %7.1f ms  start->map %7.1f ms  commit->load %6.1f ms  request->load %6.1f ms  "
              "UI %6.1f MiB  web %6.1f MiB  network %6.1f MiB\n",
              run, side, s.start_to_load, s.start_to_map, s.commit_to_load, s.request_to_load, s.ui_mib, s.web_mib,
              s.network_mib);
}

}  // namespace

// Exits with 2 when the certificates, the display or the local server are not available, before
// anything is measured.
int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 5;
  auto pki = kavro::test_support::sandbox_pki();
  if (!pki) {
    std::fprintf(stderr, "run this inside run-in-sandbox: %s\n", pki.error().c_str());
    return 2;
  }
  kavro::bench::MapWatch watch;
  if (!watch.ok()) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }

  // Declared before the stub, whose handler refers to it, so it is destroyed after the stub.
  Reports reports;
  kavro::test_support::HttpsStub stub(*pki);
  // Every GET path gets the same page, so both programs load identical content whatever path they
  // open.
  stub.server().Get(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kPage, "text/html; charset=utf-8");
  });
  stub.server().Post("/loaded", [&reports](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(reports.mutex);
      reports.loaded = json::parse(req.body, nullptr, false);
    }
    // Notifies after the lock is released, so the woken waiter can take the mutex at once.
    reports.changed.notify_all();
    res.set_content("{}", "application/json");
  });
  // kAddress names no port, so HTTPS clients connect to 443.
  if (auto started = stub.start("127.0.0.1", 443); !started) {
    std::fprintf(stderr, "%s\n", started.error().c_str());
    return 2;
  }
  // Set before the first spawn, because the children receive this process's environment.
  setenv("KAVRO_SHARED_SIGNIN", "0", 1);

  const std::vector<std::string> shell{KAVRO_SHELL_PROGRAM};
  const std::vector<std::string> bare{KAVRO_BARE_WINDOW, kAddress};
  std::vector<Sample> shell_samples, bare_samples;
  // One start of each first, to bring both into the page cache.
  measure(shell, watch, reports);
  measure(bare, watch, reports);
  // With pairs = 5 there are ten runs: shell at i = 0, 3, 4, 7 and 8, bare at the other five.
  for (int i = 0; i < 2 * pairs; ++i) {
    // shell, bare, bare, shell, ...: each side goes first equally often.
    const bool shell_turn = (i % 4 == 0) || (i % 4 == 3);
    auto sample = measure(shell_turn ? shell : bare, watch, reports);
    // A failed start is reported and skipped, so the two sides may end with different numbers of
    // samples.
    if (!sample) {
      std::printf("%2d %-5s did not load within the deadline\n", i + 1, shell_turn ? "shell" : "bare");
      continue;
    }
    print_sample(shell_turn ? "shell" : "bare", i + 1, *sample);
    (shell_turn ? shell_samples : bare_samples).push_back(*sample);
  }
  // The member pointer picks which figure is gathered, so one lambda serves every row of the
  // table.
  auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const auto& s : samples) values.push_back(s.*field);
    return median(values);
  };
  std::printf("medians                      shell      bare   shell/bare\n");
  for (auto [name, field] : std::initializer_list<std::pair<const char*, double Sample::*>>{
           {"start -> load event (ms)", &Sample::start_to_load},
           {"start -> first map (ms) ", &Sample::start_to_map},
           {"commit -> load (ms)     ", &Sample::commit_to_load},
           {"request -> load (ms)    ", &Sample::request_to_load},
           {"UI process (MiB)        ", &Sample::ui_mib},
           {"web process (MiB)       ", &Sample::web_mib},
           {"network process (MiB)   ", &Sample::network_mib}}) {
    const double s = column(shell_samples, field);
    const double b = column(bare_samples, field);
    // A zero median for the bare side, as with no samples, prints a ratio of 0 instead of
    // dividing.
    std::printf("%s %9.1f %9.1f %8.2f\n", name, s, b, b > 0 ? s / b : 0);
  }
  stub.stop();
  return 0;
}
