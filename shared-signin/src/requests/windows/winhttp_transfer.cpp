// The sign-in client's transfer on Windows: the system's own HTTP stack (WinHTTP) with the
// system's TLS, certificate check and proxy settings. Synchronous calls, each given only
// what is left of its phase's time.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>

#include "requests/http_transfer.hpp"

namespace kavro::signin {

using Clock = std::chrono::steady_clock;

struct Transfer {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  long status = 0;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    // Closing the request drops an unread body with its connection.
    if (request != nullptr) WinHttpCloseHandle(request);
    if (connection != nullptr) WinHttpCloseHandle(connection);
    if (session != nullptr) WinHttpCloseHandle(session);
  }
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
  transfer->session = open_session(settings);
  if (transfer->session == nullptr) return kavro::unexpected(SendFailure::Transport);
  const auto head_ms = static_cast<int>(millis_left(head_deadline));
  const int connect_ms =
      settings.connect_timeout.count() > 0
          ? std::min(head_ms, static_cast<int>(settings.connect_timeout.count()))
          : head_ms;
  if (!WinHttpSetTimeouts(transfer->session, head_ms, connect_ms, head_ms, head_ms)) {
    return kavro::unexpected(SendFailure::Transport);
  }
  transfer->connection = WinHttpConnect(transfer->session, target->host.c_str(), target->port, 0);
  if (transfer->connection == nullptr) return kavro::unexpected(SendFailure::Transport);
  transfer->request = WinHttpOpenRequest(transfer->connection, L"POST", target->path.c_str(),
                                         nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
  if (transfer->request == nullptr) return kavro::unexpected(SendFailure::Transport);
  // No cookie store and no redirects, as on every platform.
  if (!set_dword(transfer->request, WINHTTP_OPTION_DISABLE_FEATURE,
                 WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS)) {
    return kavro::unexpected(SendFailure::Transport);
  }

  std::wstring headers;
  for (const auto& line : request.headers) headers += widen_bytes(line) + L"\r\n";
  const auto body_size = static_cast<DWORD>(request.body.size());
  if (!WinHttpSendRequest(transfer->request, headers.c_str(), static_cast<DWORD>(headers.size()),
                          const_cast<char*>(request.body.data()), body_size, body_size, 0)) {
    return kavro::unexpected(send_failure(GetLastError()));
  }
  // The whole reply head must be in before the head's deadline, however it trickles.
  const DWORD left = millis_left(head_deadline);
  if (left == 0) return kavro::unexpected(SendFailure::NoReplyHead);
  set_dword(transfer->request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, left);
  set_dword(transfer->request, WINHTTP_OPTION_RECEIVE_TIMEOUT, left);
  if (!WinHttpReceiveResponse(transfer->request, nullptr)) {
    return kavro::unexpected(send_failure(GetLastError()));
  }
  if (Clock::now() >= head_deadline) return kavro::unexpected(SendFailure::NoReplyHead);
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(transfer->request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return kavro::unexpected(SendFailure::Transport);
  }
  transfer->status = static_cast<long>(status);
  return transfer;
}

long transfer_status(const Transfer& transfer) { return transfer.status; }

kavro::expected<std::string, BodyFailure> read_transfer_body(Transfer& transfer,
                                                             Clock::time_point deadline) {
  std::string body;
  char buffer[16384];
  for (;;) {
    // Each read may wait only for what is left of the body's time.
    const DWORD left = millis_left(deadline);
    if (left == 0) return kavro::unexpected(BodyFailure::TimedOut);
    if (!set_dword(transfer.request, WINHTTP_OPTION_RECEIVE_TIMEOUT, left)) {
      return kavro::unexpected(BodyFailure::Broken);
    }
    DWORD got = 0;
    if (!WinHttpReadData(transfer.request, buffer, sizeof buffer, &got)) {
      if (GetLastError() == ERROR_WINHTTP_TIMEOUT) return kavro::unexpected(BodyFailure::TimedOut);
      return kavro::unexpected(BodyFailure::Broken);
    }
    if (got == 0) return body;
    if (body.size() + got > SigninHttpClient::kMaxReplyBody) {
      return kavro::unexpected(BodyFailure::TooLarge);
    }
    body.append(buffer, got);
  }
}

}  // namespace kavro::signin
