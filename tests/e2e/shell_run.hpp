#pragma once
// One end-to-end run: the stub panel server on 127.0.0.1:443 (inside the sandbox the
// panel host resolves there) and the real program started against it.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <httplib.h>

#include <memory>
#include <thread>

namespace kavro::e2e {

class ShellRun {
 public:
  ShellRun();
  ~ShellRun();
  ShellRun(const ShellRun&) = delete;
  ShellRun& operator=(const ShellRun&) = delete;

  // Serves `html` at `path` (query ignored). Pages report with `report(value)`, a
  // function that the page script prelude defines.
  void page(const std::string& path, const std::string& html);
  // Serves `html` at `path` only after `delay`.
  void slow_page(const std::string& path, const std::string& html, std::chrono::milliseconds delay);
  // Answers `path` with a redirect to `location`.
  void redirect(const std::string& path, const std::string& location);

  // Answers GET and POST requests to `path` (query ignored) with `handler`; it runs on
  // a server thread. Takes the place of a page of the same path.
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  void handle(const std::string& path, Handler handler);

  // The program's standard error so far (it goes to a file of the run's own).
  std::string error_output() const;
  // Waits until the standard error holds `text`; false after `limit`.
  bool wait_for_error_output(const std::string& text, std::chrono::milliseconds limit);

  // Starts the program with `args` (argument 0 is added) and extra environment entries.
  void start(const std::vector<std::string>& args = {},
             const std::map<std::string, std::string>& env = {});

  // Serves the same pages on another port too: https with the sandbox's certificate, or
  // plain http.
  void listen_https(int port);
  void listen_http(int port);

  // The next report a page posted, or nullopt after `limit`.
  std::optional<nlohmann::json> next_report(std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Every request the stub saw, as its path and query, in order.
  std::vector<std::string> requests();

  // Waits for the program to end by itself; its exit status, or nullopt after `limit`.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);

  pid_t pid() const { return pid_; }
  // The resident memory of the program's own process, in KiB; 0 when it cannot be read.
  long resident_kib() const;

  // The script to put first into every test page: defines report(value).
  static std::string prelude();

 private:
  void stop_program();

  void install_handlers(httplib::Server& server);
  void serve(std::unique_ptr<httplib::Server> server, int port);

  std::vector<std::unique_ptr<httplib::Server>> servers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<nlohmann::json> reports_;
  std::vector<std::string> requests_;
  struct Route {
    std::string html;
    std::string location;  // a redirect when not empty
    std::chrono::milliseconds delay{0};
  };
  std::map<std::string, Route> pages_;
  std::map<std::string, Handler> handlers_;
  std::string error_file_;
  pid_t pid_ = -1;
};

// An HTML page whose script runs `body` (an async function body) after the prelude.
std::string test_page(const std::string& body);

}  // namespace kavro::e2e
