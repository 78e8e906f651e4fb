#include "kavro/platform/owned_file.hpp"

#include <windows.h>

#include <thread>

#include "file_time.hpp"
#include "handle.hpp"
#include "wide_text.hpp"

namespace kavro::platform {
namespace {

constexpr int kTransientAttempts = 10;
constexpr std::chrono::milliseconds kTransientPause{10};

void write_ignoring_failure(HANDLE file, std::string_view content) {
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

}  // namespace

kavro::expected<OwnedFile, CreateFileError> OwnedFile::create_exclusive(
    const std::filesystem::path& path, std::string_view content, unsigned /*mode*/) {
  // Held open with delete sharing, so that a contender can remove an abandoned lock file
  // while its holder still has it open, just as on Linux.
  win::Handle file;
  for (int attempt = 1;; ++attempt) {
    file = win::Handle(CreateFileW(path.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                                   win::kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
    if (file) break;
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) {
      return kavro::unexpected(CreateFileError{true, win::error_text(err)});
    }
    // A scanner that holds a new file for a moment, or a removed file whose name stays
    // until its last handle closes: worth a few short retries, then the name counts as
    // taken.
    if (win::is_transient_open_error(err)) {
      if (attempt >= kTransientAttempts) {
        return kavro::unexpected(CreateFileError{true, win::error_text(err)});
      }
      std::this_thread::sleep_for(kTransientPause);
      continue;
    }
    return kavro::unexpected(CreateFileError{false, win::error_text(err)});
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) {
    // Without its identity the owner could never tell its file from a successor's.
    const DWORD err = GetLastError();
    file.reset();
    DeleteFileW(path.c_str());
    return kavro::unexpected(CreateFileError{false, win::error_text(err)});
  }
  write_ignoring_failure(file.get(), content);
  return OwnedFile(reinterpret_cast<std::intptr_t>(file.release()), win::to_file_stamp(info));
}

bool OwnedFile::touch() {
  if (handle_ == -1) return false;
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return SetFileTime(reinterpret_cast<HANDLE>(handle_), nullptr, nullptr, &now) != 0;
}

void OwnedFile::close() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace kavro::platform
