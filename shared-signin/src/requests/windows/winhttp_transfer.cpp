// The sign-in client's transfer on Windows: the system's own HTTP stack (WinHTTP) with the
// system's TLS, certificate check and proxy settings. Its calls block, and a stack need
// not keep to its time-outs while a peer trickles, so each phase runs on a thread of its
// own and the caller waits only until the phase's deadline; a phase that is late is left
// to end by itself and releases its handles then.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "requests/http_transfer.hpp"

namespace kavro::signin {

using Clock = std::chrono::steady_clock;

namespace {

// The handles, shared by the caller and a phase that may outlive the caller's wait.
struct Handles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    // Closing the request drops an unread body with its connection.
    if (request != nullptr) WinHttpCloseHandle(request);
    if (connection != nullptr) WinHttpCloseHandle(connection);
    if (session != nullptr) WinHttpCloseHandle(session);
  }
};

// Runs `phase` on its own thread and waits for it until `deadline`; false when it is late
// (or no thread could be had). The phase keeps what it uses alive through its captures.
bool run_until(Clock::time_point deadline, std::function<void()> phase) {
  struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  try {
    std::thread([done, phase = std::move(phase)] {
      phase();
      std::lock_guard lock(done->mutex);
      done->done = true;
      done->changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock lock(done->mutex);
  return done->changed.wait_until(lock, deadline, [&] { return done->done; });
}

}  // namespace

struct Transfer {
  std::shared_ptr<Handles> handles = std::make_shared<Handles>();
  long status = 0;
};

void TransferRelease::operator()(Transfer* transfer) const { delete transfer; }

namespace {

// Addresses, agents and header lines are ASCII bytes here, or, for a token, bytes that
// must reach the wire one to one.
std::wstring widen_bytes(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

DWORD millis_left(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

bool set_dword(HINTERNET handle, DWORD option, DWORD value) {
  return WinHttpSetOption(handle, option, &value, sizeof value) != 0;
}

HINTERNET open_session(const ClientSettings& settings) {
  const std::wstring agent = widen_bytes(settings.user_agent);
  const wchar_t* agent_text = agent.empty() ? nullptr : agent.c_str();
  // The system's proxy settings; older systems know only the static ones.
  HINTERNET session = WinHttpOpen(agent_text, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr) {
    session = WinHttpOpen(agent_text, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  }
  return session;
}

SendFailure send_failure(DWORD code) {
  return code == ERROR_WINHTTP_TIMEOUT ? SendFailure::NoReplyHead : SendFailure::Transport;
}

struct Target {
  std::wstring host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTPS_PORT;
  std::wstring path;
};

// Only https addresses are ever sent.
std::optional<Target> crack_https(const std::string& url) {
  const std::wstring wide = widen_bytes(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTPS || parts.dwHostNameLength == 0) return std::nullopt;
  Target target;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.path.empty()) target.path = L"/";
  return target;
}

}  // namespace

kavro::expected<TransferPtr, SendFailure> send_post(const PostRequest& request,
                                                    Clock::time_point head_deadline) {
  const auto target = crack_https(request.url);
  if (!target || request.settings == nullptr) return kavro::unexpected(SendFailure::Transport);
  const ClientSettings& settings = *request.settings;
  TransferPtr transfer(new Transfer);
  Handles& handles = *transfer->handles;
  handles.session = open_session(settings);
  if (handles.session == nullptr) return kavro::unexpected(SendFailure::Transport);
  const auto head_ms = static_cast<int>(millis_left(head_deadline));
  const int connect_ms =
      settings.connect_timeout.count() > 0
          ? std::min(head_ms, static_cast<int>(settings.connect_timeout.count()))
          : head_ms;
  if (!WinHttpSetTimeouts(handles.session, head_ms, connect_ms, head_ms, head_ms)) {
    return kavro::unexpected(SendFailure::Transport);
  }
  handles.connection = WinHttpConnect(handles.session, target->host.c_str(), target->port, 0);
  if (handles.connection == nullptr) return kavro::unexpected(SendFailure::Transport);
  handles.request = WinHttpOpenRequest(handles.connection, L"POST", target->path.c_str(), nullptr,
                                       WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                       WINHTTP_FLAG_SECURE);
  if (handles.request == nullptr) return kavro::unexpected(SendFailure::Transport);
  // No cookie store and no redirects, as on every platform.
  if (!set_dword(handles.request, WINHTTP_OPTION_DISABLE_FEATURE,
                 WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS)) {
    return kavro::unexpected(SendFailure::Transport);
  }
  set_dword(handles.request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(head_ms));

  std::wstring headers;
  for (const auto& line : request.headers) headers += widen_bytes(line) + L"\r\n";
  struct HeadResult {
    bool ok = false;
    DWORD error = 0;
    DWORD status = 0;
  };
  auto result = std::make_shared<HeadResult>();
  auto body = std::make_shared<std::string>(request.body);
  const bool in_time = run_until(head_deadline, [shared = transfer->handles, result, body,
                                                 headers = std::move(headers)] {
    const auto size = static_cast<DWORD>(body->size());
    if (!WinHttpSendRequest(shared->request, headers.c_str(), static_cast<DWORD>(headers.size()),
                            body->data(), size, size, 0) ||
        !WinHttpReceiveResponse(shared->request, nullptr)) {
      result->error = GetLastError();
      return;
    }
    DWORD status_size = sizeof result->status;
    result->ok = WinHttpQueryHeaders(shared->request,
                                     WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                     WINHTTP_HEADER_NAME_BY_INDEX, &result->status, &status_size,
                                     WINHTTP_NO_HEADER_INDEX) != 0;
  });
  // A late phase still writes its result, which nobody reads any more.
  if (!in_time) return kavro::unexpected(SendFailure::NoReplyHead);
  if (!result->ok) {
    return kavro::unexpected(result->error == 0 ? SendFailure::Transport
                                                : send_failure(result->error));
  }
  transfer->status = static_cast<long>(result->status);
  return transfer;
}

long transfer_status(const Transfer& transfer) { return transfer.status; }

kavro::expected<std::string, BodyFailure> read_transfer_body(Transfer& transfer,
                                                             Clock::time_point deadline) {
  using Result = kavro::expected<std::string, BodyFailure>;
  auto result = std::make_shared<Result>(kavro::unexpected(BodyFailure::TimedOut));
  set_dword(transfer.handles->request, WINHTTP_OPTION_RECEIVE_TIMEOUT, millis_left(deadline));
  const bool in_time = run_until(deadline, [shared = transfer.handles, result] {
    std::string body;
    char buffer[16384];
    for (;;) {
      DWORD got = 0;
      if (!WinHttpReadData(shared->request, buffer, sizeof buffer, &got)) {
        *result = kavro::unexpected(GetLastError() == ERROR_WINHTTP_TIMEOUT ? BodyFailure::TimedOut
                                                                            : BodyFailure::Broken);
        return;
      }
      if (got == 0) break;
      if (body.size() + got > SigninHttpClient::kMaxReplyBody) {
        *result = kavro::unexpected(BodyFailure::TooLarge);
        return;
      }
      body.append(buffer, got);
    }
    *result = std::move(body);
  });
  if (!in_time) return kavro::unexpected(BodyFailure::TimedOut);
  return std::move(*result);
}

}  // namespace kavro::signin
