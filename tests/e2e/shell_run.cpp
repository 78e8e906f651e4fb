/*
 * Runs stub servers and the shell program side by side and hands what the pages post back to the
 * test. Each server has a thread of its own, but they all use the same pages, handlers, reports
 * and request log, guarded by mutex_. A test sets up its pages, calls start, and then blocks in
 * next_report until a POST to /report wakes it. Teardown ends the program before the servers it
 * talks to.
 */
#include "shell_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "kavro/test_support/process_table.hpp"
#include "kavro/test_support/test_pki.hpp"
#include "program_run.hpp"

namespace kavro::e2e {
namespace {

test_support::TestPki pki() {
  auto p = test_support::sandbox_pki();
  if (!p) throw std::runtime_error(p.error());
  return *p;
}

}  // namespace

ShellRun::ShellRun(Panel panel) {
  char pattern[] = "/tmp/kavro-e2e-stderr-XXXXXX";
  // mkstemp creates the file, and only its name is kept: start() has the child open it by that
  // name, without O_CREAT.
  const int fd = ::mkstemp(pattern);
  if (fd < 0) throw std::runtime_error("cannot make the standard error file");
  ::close(fd);
  error_file_ = pattern;
  if (panel == Panel::served) listen_https(443);
}

ShellRun::~ShellRun() {
  // The order matters: the program goes first so that it sends no more requests, then stop() makes
  // each serving loop return, and only then can join() finish.
  stop_program();
  for (auto& server : servers_) server->stop();
  for (auto& thread : threads_) thread.join();
  std::filesystem::remove(error_file_);
}

void ShellRun::listen_https(int port) {
  const auto p = pki();
  serve(std::make_unique<httplib::SSLServer>(p.server_cert.c_str(), p.server_key.c_str()), port);
}

void ShellRun::listen_http(int port) { serve(std::make_unique<httplib::Server>(), port); }

void ShellRun::serve(std::unique_ptr<httplib::Server> server, int port) {
  install_handlers(*server);
  // Binding happens on the caller's thread, so a port that is taken, or a server that is not
  // valid, throws here and not unseen on the serving thread.
  if (!server->is_valid() || !server->bind_to_port("127.0.0.1", port)) {
    throw std::runtime_error("cannot serve on port " + std::to_string(port));
  }
  // The raw pointer stays good after the move: servers_ owns the server itself, and growing the
  // vector moves only the owning pointers.
  auto* raw = server.get();
  servers_.push_back(std::move(server));
  threads_.emplace_back([raw] { raw->listen_after_bind(); });
  // A stop() before the serving loop runs would be lost and leave join() waiting.
  for (int i = 0; i < 5000 && !raw->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ShellRun::install_handlers(httplib::Server& server) {
  // The logger sees requests whichever route answers them, 404s included. `target` keeps the
  // query, so "/probe?x=1" is logged whole, while the lookups below use `path`, "/probe".
  server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard lock(mutex_);
    requests_.push_back(req.target);
  });
  // httplib tries patterns in the order they were added, so this must come before the ".*" POST
  // route, which would otherwise answer reports with 404.
  server.Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      // With exceptions off, a body that is not JSON becomes a discarded value; it is still queued
      // and wakes the waiting test.
      reports_.push_back(nlohmann::json::parse(req.body, nullptr, false));
    }
    changed_.notify_all();
    res.set_content("{}", "application/json");
  });
  // A handler the test set answers its path, for GET and POST, ahead of a page there.
  auto custom = [this](const httplib::Request& req, httplib::Response& res) {
    // The handler is copied under the lock and called without it. It may then take its time, or
    // call page() or handle() itself, without blocking other requests or deadlocking on mutex_.
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      auto it = handlers_.find(req.path);
      if (it != handlers_.end()) handler = it->second;
    }
    if (!handler) return false;
    handler(req, res);
    return true;
  };
  server.Post(".*", [custom](const httplib::Request& req, httplib::Response& res) {
    if (!custom(req, res)) res.status = 404;
  });
  server.Get(".*", [this, custom](const httplib::Request& req, httplib::Response& res) {
    if (custom(req, res)) return;
    // Copied out for the same reason: a slow page sleeps without the lock, so other requests and
    // next_report carry on.
    Route route;
    {
      std::lock_guard lock(mutex_);
      auto it = pages_.find(req.path);
      if (it == pages_.end()) {
        res.status = 404;
        return;
      }
      route = it->second;
    }
    if (route.delay.count() > 0) std::this_thread::sleep_for(route.delay);
    if (!route.location.empty()) {
      res.set_redirect(route.location);
      return;
    }
    res.set_content(route.html, "text/html; charset=utf-8");
  });
}

void ShellRun::page(const std::string& path, const std::string& html) {
  std::lock_guard lock(mutex_);
  pages_[path] = Route{html, {}, {}};
}

void ShellRun::slow_page(const std::string& path, const std::string& html, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  pages_[path] = Route{html, {}, delay};
}

void ShellRun::redirect(const std::string& path, const std::string& location) {
  std::lock_guard lock(mutex_);
  pages_[path] = Route{{}, location, {}};
}

long ShellRun::resident_kib() const { return test_support::resident_kib(pid_); }

void ShellRun::handle(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[path] = std::move(handler);
}

std::string ShellRun::error_output() const {
  std::ifstream in(error_file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ShellRun::wait_for_error_output(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The text is looked for before the clock, so even a zero limit gets one look.
    if (error_output().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ShellRun::start(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env) {
  // Sign-in stays out of the way of tests that are not about it.
  std::map<std::string, std::string> settings{{"KAVRO_SHARED_SIGNIN", "0"}};
  // The caller's entries win over the default: SharedSignin::env() turns the "0" above into "1".
  for (const auto& [k, v] : env) settings[k] = v;
  SpawnLists lists(args, settings);

  // Only descriptor 2 is redirected, in append mode so that several writers add to the file
  // without overwriting each other; standard output stays that of the test.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 2, error_file_.c_str(), O_WRONLY | O_APPEND, 0);
  const int spawned =
      ::posix_spawn(&pid_, KAVRO_SHELL_PROGRAM, &actions, nullptr, lists.argv(), lists.envp());
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start the shell");
}

std::optional<nlohmann::json> ShellRun::next_report(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate also covers a report that came before this call, and wake-ups without one.
  // Reports are handed out oldest first, one a call.
  if (!changed_.wait_for(lock, limit, [this] { return !reports_.empty(); })) return std::nullopt;
  auto report = std::move(reports_.front());
  reports_.pop_front();
  return report;
}

std::vector<std::string> ShellRun::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::optional<int> ShellRun::wait_exit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The child is reaped now, so its number may be reused; clearing pid_ keeps stop_program
      // from signalling a stranger. After a timeout pid_ stays set, and the wait can be repeated.
      // An end by SIGTERM (15) is returned as 143.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// Instances that the program started of itself are its children; they go first.
void kill_children_of(pid_t parent) {
  for (const auto& process : test_support::process_table()) {
    if (process.parent == parent) ::kill(process.pid, SIGKILL);
  }
}

void ShellRun::stop_program() {
  // This guard covers a program never started or already reaped. Without it, kill with -1 would
  // signal every process the test may signal.
  if (pid_ <= 0) return;
  // This must happen while the program lives: once it ends, its children get another parent and no
  // longer match.
  kill_children_of(pid_);
  ::kill(pid_, SIGTERM);
  // SIGTERM gets three seconds; after that SIGKILL is sent, and the blocking wait reaps the child.
  if (!wait_exit(std::chrono::seconds(3))) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

std::string ShellRun::prelude() {
  // outcome() turns a resolved promise into {ok: value} and a rejected one into {err: reason}, so
  // a page can report failures as data. JSON.stringify drops undefined, so a promise that resolves
  // to nothing arrives as {}. The relative '/report' goes to whichever server the page came from.
  return "async function report(value) {\n"
         "  await fetch('/report', {method: 'POST', body: JSON.stringify(value)});\n"
         "}\n"
         "async function outcome(promise) {\n"
         "  try { return {ok: await promise}; } catch (e) { return {err: e}; }\n"
         "}\n";
}

std::string test_page(const std::string& body) {
  // The body runs inside an async function so that it can use await; it must not contain a closing
  // script tag, which would end the script early.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
         "<script>\n" +
         ShellRun::prelude() + "(async () => {\n" + body + "\n})();\n</script></body></html>";
}

}  // namespace kavro::e2e
