// The program's entry on Windows. The arguments come as the system splits the command
// line, in UTF-16, and are handed on as UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fatal.hpp"
#include "launch_mode.hpp"
#include "signin_modes.hpp"

namespace {

std::string utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace kavro::shell;
  // Output lines end in a line feed alone, as on every platform; text mode would put a
  // carriage return before it.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.push_back(utf8(argv[i]));

  if (auto mode = launch_mode(args); mode != LaunchMode::Shell) return run_signin_mode(mode);
  fatal_stop("error while running kavro desktop shell: this build has no web view");
}
