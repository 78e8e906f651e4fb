/*
 * Runs openbox as a child process for the lifetime of the object. The constructor passes it a
 * startup command that touches a marker file and polls for that file for up to ten seconds; the
 * destructor terminates the child and reaps it.
 */
#include "window_manager.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e_files.hpp"

extern char** environ;

namespace kavro::e2e {

WindowManager::WindowManager() {
  ScratchFolder folder;
  const auto marker = folder.path() / "started";
  std::string startup = "touch " + marker.string();
  std::string program = "openbox";
  std::string no_session = "--sm-disable";
  std::string startup_flag = "--startup";
  char* argv[] = {program.data(), no_session.data(), startup_flag.data(), startup.data(), nullptr};
  if (::posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) {
    pid_ = -1;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready_ && std::chrono::steady_clock::now() < deadline) {
    ready_ = std::filesystem::exists(marker);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

WindowManager::~WindowManager() {
  // A failed spawn leaves -1 here, and kill() with zero or a negative pid would signal a whole
  // group of processes.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

}  // namespace kavro::e2e
