// A recording stand-in for the programs the shell starts (reg, cmd): it appends its raw
// command line and its arguments as it reads them to the file KAVRO_RECORD_FILE names,
// records what its standard output is, writes KAVRO_RECORD_STDOUT and KAVRO_RECORD_STDERR to its output streams and exits with
// KAVRO_RECORD_EXIT.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::wstring env(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
  return length > 0 && length < 32768 ? std::wstring(buffer, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void write_stream(DWORD which, const std::wstring& text) {
  const std::string bytes = utf8(text);
  DWORD written = 0;
  WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::string record = "line:" + utf8(GetCommandLineW()) + "\n";
  for (int i = 1; i < argc; ++i) record += "arg:" + utf8(argv[i]) + "\n";
  // What its output goes to: "char" for the null device (or a console), "pipe", "disk".
  const DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
  record += std::string("out:") +
            (type == FILE_TYPE_CHAR ? "char" : type == FILE_TYPE_PIPE ? "pipe"
                                           : type == FILE_TYPE_DISK   ? "disk"
                                                                      : "none") +
            "\n";
  record += "end\n";
  const std::wstring file = env(L"KAVRO_RECORD_FILE");
  if (!file.empty()) {
    HANDLE out = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(out, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(out);
  }
  write_stream(STD_OUTPUT_HANDLE, env(L"KAVRO_RECORD_STDOUT"));
  write_stream(STD_ERROR_HANDLE, env(L"KAVRO_RECORD_STDERR"));
  return std::wcstol(env(L"KAVRO_RECORD_EXIT").c_str(), nullptr, 10);
}
