/*
 * Starts child processes through CreateProcessW and either collects their output, waits for their
 * exit code or lets them run on. Each start first resolves the program name to a path and builds
 * the command line from it. run_captured then hands pipes to create_with_handles, while run_waited
 * and start_detached share spawn_inheriting, which needs that helper only when output is
 * discarded. Failures of the system calls come back as error text, but a child that ends with a
 * nonzero code is a successful run carrying that code.
 */
#include "kavro/platform/process.hpp"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "command_line.hpp"
#include "handle.hpp"
#include "wide_text.hpp"

namespace kavro::platform {
namespace {

using win::Handle;

// Like the Linux lookup: a name without a folder is searched on PATH only, never in the
// current folder or the program's own, where a planted file could take its place.
kavro::expected<std::wstring, std::string> resolve_program(const std::string& program) {
  std::wstring name = win::to_wide(program);
  // A name with a backslash, slash or colon counts as a path and is returned unchecked, so a wrong
  // one fails only in CreateProcessW. "tool" is searched for; "bin\tool" and "C:tool" are not.
  if (name.find_first_of(L"\\/:") != std::wstring::npos) return name;
  std::wstring path(32767, L'\0');
  const DWORD path_length = GetEnvironmentVariableW(L"PATH", path.data(), 32767);
  // Zero covers both an unset and an empty PATH, and a length of 32767 or more means the value did
  // not fit. Both end as "file not found", since there is nothing to search.
  if (path_length == 0 || path_length >= 32767) {
    return kavro::unexpected(win::error_text(ERROR_FILE_NOT_FOUND));
  }
  path.resize(path_length);
  std::wstring found(MAX_PATH, L'\0');
  for (;;) {
    // Passing the PATH value explicitly replaces the default search order of SearchPathW, which
    // includes the current folder. The ".exe" is added only to a name without an extension.
    const DWORD length = SearchPathW(path.c_str(), name.c_str(), L".exe",
                                     static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (length == 0) return kavro::unexpected(win::error_text(GetLastError()));
    // On success the length leaves out the terminating zero; when the buffer is too small it is
    // the size needed, zero included. A 300-character result gives 301 on the first pass with 260,
    // then 300 on the second, which fits.
    if (length < found.size()) {
      found.resize(length);
      return found;
    }
    found.resize(length);
  }
}

DWORD creation_flags(const ProcessOptions& options) {
  return CREATE_UNICODE_ENVIRONMENT | (options.no_console_window ? CREATE_NO_WINDOW : 0);
}

struct Pipe {
  Handle read;
  Handle write;  // inheritable, for the child
};

kavro::expected<Pipe, std::string> make_pipe() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  if (!CreatePipe(&r, &w, &inherit, 0)) return kavro::unexpected(win::error_text(GetLastError()));
  Pipe pipe{Handle(r), Handle(w)};
  // CreatePipe applies the inheritable attribute to both ends, so the parent's end is taken out
  // again. A child that got it would be holding open a reader of its own output.
  SetHandleInformation(pipe.read.get(), HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

// Blocks until the last write end of the pipe is closed, which makes ReadFile fail and ends the
// loop. Other read failures end it the same way: what was read so far stays in the string and no
// error is reported.
void read_all(HANDLE from, std::string& into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

// Starts the child with exactly the given handles inherited, so that a child started by
// another thread at the same moment never holds this child's pipe ends.
kavro::expected<PROCESS_INFORMATION, std::string> create_with_handles(
    const std::wstring& application, std::wstring command_line, DWORD flags, HANDLE in, HANDLE out,
    HANDLE err) {
  // Each handle once; a stream the parent does not have is left out.
  std::vector<HANDLE> inherited;
  // When output is discarded, the null device comes in as both out and err, so three arguments
  // give a list of two handles, or of one if there is no standard input.
  for (HANDLE h : {in, out, err}) {
    if (h != nullptr && std::find(inherited.begin(), inherited.end(), h) == inherited.end()) {
      inherited.push_back(h);
    }
  }
  SIZE_T size = 0;
  // This first call is expected to fail; it only reports how many bytes the list needs.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  // The attribute list keeps a pointer to the handle array and does not copy it, so the vector
  // must stay alive and unchanged until the list is deleted below.
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
      !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                 inherited.data(), inherited.size() * sizeof(HANDLE), nullptr,
                                 nullptr)) {
    return kavro::unexpected(win::error_text(GetLastError()));
  }
  STARTUPINFOEXW startup{};
  // The size of the extended structure goes here, and EXTENDED_STARTUPINFO_PRESENT must be passed
  // with it, or the handle list would not be taken into account.
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = in;
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION info{};
  // Inheritance has to be switched on for the handle list to work; the list then narrows it to the
  // handles named. The command line is taken by value because CreateProcessW may write into that
  // buffer.
  const BOOL created =
      CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                     flags | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                     &startup.StartupInfo, &info);
  // Saved before the list is deleted, as a later call may overwrite the thread's last error.
  const DWORD error = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  if (!created) return kavro::unexpected(win::error_text(error));
  return info;
}

Handle open_nul(DWORD access) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return Handle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr));
}

// Standard input inherited; the output streams inherited or sent to the null device.
kavro::expected<PROCESS_INFORMATION, std::string> spawn_inheriting(
    const std::string& program, const std::vector<std::string>& args,
    const ProcessOptions& options) {
  auto application = resolve_program(program);
  if (!application) return kavro::unexpected(application.error());
  std::wstring command_line = win::join_command_line(*application, args);
  if (!options.discard_output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application->c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        creation_flags(options), nullptr, nullptr, &startup, &info)) {
      return kavro::unexpected(win::error_text(GetLastError()));
    }
    return info;
  }
  Handle nul = open_nul(GENERIC_WRITE);
  if (!nul) return kavro::unexpected(win::error_text(GetLastError()));
  // Only inheritable handles may be handed on, so standard input goes as a copy.
  Handle in;
  HANDLE own_in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE copy = nullptr;
  // Without a usable standard input, or if the copy fails, "in" stays empty and the child is
  // started without that stream.
  if (own_in != nullptr && own_in != INVALID_HANDLE_VALUE &&
      DuplicateHandle(GetCurrentProcess(), own_in, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS)) {
    in = Handle(copy);
  }
  return create_with_handles(*application, std::move(command_line), creation_flags(options),
                             in.get(), nul.get(), nul.get());
}

}  // namespace

// The child reads from the null device, so it sees end of input at once instead of waiting on the
// user. The call returns only after both pipes are closed, so a grandchild that inherited a write
// end can delay it beyond the child's own exit.
kavro::expected<CapturedRun, std::string> run_captured(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       ProcessOptions options) {
  auto application = resolve_program(program);
  if (!application) return kavro::unexpected(application.error());
  auto out = make_pipe();
  if (!out) return kavro::unexpected(out.error());
  auto err = make_pipe();
  if (!err) return kavro::unexpected(err.error());
  Handle nul = open_nul(GENERIC_READ);
  if (!nul) return kavro::unexpected(win::error_text(GetLastError()));

  auto started = create_with_handles(*application, win::join_command_line(*application, args),
                                     creation_flags(options), nul.get(), out->write.get(),
                                     err->write.get());
  // The child has its own copies now; without closing ours the reads would never end.
  out->write.reset();
  err->write.reset();
  nul.reset();
  if (!started) return kavro::unexpected(started.error());
  Handle process(started->hProcess);
  Handle thread(started->hThread);

  CapturedRun run;
  // Both pipes must be drained at the same time. If they were read in turn, a child blocked on a
  // full error pipe would never close its output, and both sides would wait forever.
  std::thread err_reader([&] { read_all(err->read.get(), run.err); });
  read_all(out->read.get(), run.out);
  err_reader.join();
  // Waiting comes after reading, since a child with a full pipe cannot exit. It is still needed,
  // because a child may close its streams before it ends.
  if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
    return kavro::unexpected(win::error_text(GetLastError()));
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process.get(), &code)) {
    return kavro::unexpected(win::error_text(GetLastError()));
  }
  // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
  run.exit_code = static_cast<int>(code);
  return run;
}

kavro::expected<int, std::string> run_waited(const std::string& program,
                                             const std::vector<std::string>& args,
                                             ProcessOptions options) {
  auto started = spawn_inheriting(program, args, options);
  if (!started) return kavro::unexpected(started.error());
  Handle process(started->hProcess);
  Handle thread(started->hThread);
  // Only the process itself is waited for, so programs it leaves running do not hold up the
  // result.
  if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
    return kavro::unexpected(win::error_text(GetLastError()));
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process.get(), &code)) {
    return kavro::unexpected(win::error_text(GetLastError()));
  }
  return static_cast<int>(code);
}

// Success means only that the process was created; its exit code is not seen.
kavro::expected<void, std::string> start_detached(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  ProcessOptions options) {
  auto started = spawn_inheriting(program, args, options);
  if (!started) return kavro::unexpected(started.error());
  // Not waited for: the handles are released at once.
  CloseHandle(started->hThread);
  // Closing the handles does not end the child.
  CloseHandle(started->hProcess);
  return {};
}

kavro::expected<std::filesystem::path, std::string> current_executable() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return kavro::unexpected(win::error_text(GetLastError()));
    // A truncated name returns the buffer size itself and not the size needed, so the buffer is
    // doubled until the name fits: 260, 520, 1040.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// A process id is an unsigned 32-bit number, so the wider signed type holds every value without
// turning negative.
std::int64_t current_process_id() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

}  // namespace kavro::platform
