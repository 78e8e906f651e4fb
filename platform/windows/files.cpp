#include "kavro/platform/files.hpp"

#include "private_directories.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <atomic>
#include <memory>
#include <vector>
#include <thread>

#include "file_time.hpp"
#include "handle.hpp"
#include "wide_text.hpp"

namespace kavro::platform {
namespace {

constexpr int kTransientAttempts = 10;
constexpr std::chrono::milliseconds kTransientPause{10};

bool names_directory(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool write_all(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
    if (!WriteFile(file, content.data(), chunk, &written, nullptr)) return false;
    content.remove_prefix(written);
  }
  return true;
}

std::wstring temporary_name_for(const std::filesystem::path& path) {
  static std::atomic<std::uint64_t> counter{0};
  return L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
         std::to_wstring(counter.fetch_add(1)) + L".tmp";
}

// Retries a step that a scanner holding the file can make fail for a moment.
template <class Step>
bool retry_transient(Step step) {
  for (int attempt = 1;; ++attempt) {
    if (step()) return true;
    if (!win::is_transient_open_error(GetLastError()) || attempt >= kTransientAttempts) return false;
    std::this_thread::sleep_for(kTransientPause);
  }
}

// The user this process runs as.
std::vector<BYTE> process_user_sid() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  win::Handle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  const BYTE* first = static_cast<const BYTE*>(sid);
  return {first, first + GetLengthSid(sid)};
}

bool is_well_known(PSID sid, WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type) != FALSE; }

// Besides the user: the system and the administrators, who can take any folder anyway,
// and "creator owner", which stands for whoever makes a file inside.
bool is_trusted(PSID sid, const std::vector<BYTE>& user) {
  return EqualSid(sid, const_cast<BYTE*>(user.data())) || is_well_known(sid, WinLocalSystemSid) ||
         is_well_known(sid, WinBuiltinAdministratorsSid) || is_well_known(sid, WinCreatorOwnerSid);
}

// Rights that let their holder plant, remove or rename files in a folder, or give
// themselves those rights.
constexpr ACCESS_MASK kChangeRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD |
                                      WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

}  // namespace

namespace detail {

kavro::expected<void, std::string> make_directories(const std::filesystem::path& dir) {
  if (names_directory(dir)) return {};
  auto parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    auto made = make_directories(parent);
    if (!made) return made;
  }
  // A new folder inherits the parent's access list; under the user's own temporary or
  // profile folder that is the user's alone.
  if (CreateDirectoryW(dir.c_str(), nullptr)) return {};
  const DWORD err = GetLastError();
  if (err == ERROR_ALREADY_EXISTS && names_directory(dir)) return {};
  return kavro::unexpected(win::error_text(err));
}

kavro::expected<void, std::string> check_own_directory(const std::filesystem::path& dir) {
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return kavro::unexpected(win::error_text(GetLastError()));
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return kavro::unexpected(std::string(kNotOwnFolder));
  }
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD read = GetNamedSecurityInfoW(dir.c_str(), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                           &owner, nullptr, &dacl, nullptr, &descriptor);
  if (read != ERROR_SUCCESS) return kavro::unexpected(win::error_text(read));
  std::unique_ptr<void, decltype(&LocalFree)> held(descriptor, &LocalFree);
  const std::vector<BYTE> user = process_user_sid();
  if (user.empty()) return kavro::unexpected(win::error_text(GetLastError()));
  if (!owner || !is_trusted(owner, user) || is_well_known(owner, WinCreatorOwnerSid)) {
    return kavro::unexpected(std::string(kOtherUsersFolder));
  }
  // No access list at all lets everybody do anything.
  if (!dacl) return kavro::unexpected(std::string(kFolderOpenToOthers));
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) continue;
    // An entry only for what is made inside does not open the folder itself.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    if ((allowed->Mask & kChangeRights) != 0 && !is_trusted(&allowed->SidStart, user)) {
      return kavro::unexpected(std::string(kFolderOpenToOthers));
    }
  }
  return {};
}

}  // namespace detail

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  // Attributes only, shared with everybody, and a link is read as itself.
  win::Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, win::kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                               nullptr));
  if (!file) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return win::to_file_stamp(info);
}

bool remove_file(const std::filesystem::path& path) {
  // A file that somebody holds open would keep its name until the last handle closes, so
  // it is first renamed aside: the name is free at once, as on Linux, and the renamed file
  // goes when its holder lets go.
  const auto aside = path.parent_path() / (temporary_name_for(path) + L".removed");
  if (!retry_transient([&] { return MoveFileExW(path.c_str(), aside.c_str(), 0) != 0; })) {
    return false;
  }
  if (retry_transient([&] { return DeleteFileW(aside.c_str()) != 0; })) return true;
  // It cannot be deleted (read-only, say): it goes back under its name, unless another
  // file has taken the name meanwhile.
  MoveFileExW(aside.c_str(), path.c_str(), 0);
  return false;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  // Full sharing, so a reader never stops the writer from replacing the file.
  win::Handle file;
  if (!retry_transient([&] {
        file = win::Handle(CreateFileW(path.c_str(), GENERIC_READ, win::kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(file);
      })) {
    return std::nullopt;
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    content.append(buffer, got);
  }
  return content;
}

kavro::expected<void, std::string> replace_file_atomically(const std::filesystem::path& path,
                                                           std::string_view content) {
  const auto folder = path.parent_path();
  constexpr int kNameAttempts = 8;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const auto temporary = folder / temporary_name_for(path);
    win::Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD err = GetLastError();
      if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) continue;
      return kavro::unexpected(win::error_text(err));
    }
    bool written = write_all(file.get(), content);
    DWORD write_error = GetLastError();
    file.reset();
    if (!written) {
      DeleteFileW(temporary.c_str());
      return kavro::unexpected(win::error_text(write_error));
    }
    if (!retry_transient([&] {
          return MoveFileExW(temporary.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        })) {
      const DWORD err = GetLastError();
      DeleteFileW(temporary.c_str());
      return kavro::unexpected(win::error_text(err));
    }
    return {};
  }
  return kavro::unexpected(win::error_text(ERROR_FILE_EXISTS));
}

}  // namespace kavro::platform
