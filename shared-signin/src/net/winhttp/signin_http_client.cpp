// The sign-in HTTP client on the system's own HTTP stack (WinHTTP): the system's TLS,
// certificate check and proxy settings.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>

#include "kavro/config/hosts.hpp"
#include "net/signin_http_client.hpp"

namespace kavro::signin {

using Clock = std::chrono::steady_clock;

struct Transfer {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  std::chrono::milliseconds body_timeout{};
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

namespace {

std::wstring widen_ascii(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// Header values are written to the wire as they are, so a line break would start a new
// header; such a value is refused before anything is sent.
bool is_sendable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

// WinHTTP takes headers as UTF-16; the bytes of a token are kept one to one.
std::wstring header_text(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

int millis_left(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

bool set_dword(HINTERNET handle, DWORD option, DWORD value) {
  return WinHttpSetOption(handle, option, &value, sizeof value) != 0;
}

HINTERNET open_session(const ClientSettings& settings) {
  const std::wstring agent = widen_ascii(settings.user_agent);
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

}  // namespace

HttpReply::HttpReply(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpReply::HttpReply(HttpReply&&) noexcept = default;
HttpReply& HttpReply::operator=(HttpReply&&) noexcept = default;
HttpReply::~HttpReply() = default;

long HttpReply::status() const { return transfer_ ? transfer_->status : 0; }

kavro::expected<std::string, BodyFailure> HttpReply::read_body() && {
  const std::unique_ptr<Transfer> transfer = std::move(transfer_);
  if (!transfer) return kavro::unexpected(BodyFailure::Broken);
  const auto deadline = Clock::now() + transfer->body_timeout;
  std::string body;
  char buffer[16384];
  for (;;) {
    // Each read may wait only for what is left of the body's time.
    const int left = millis_left(deadline);
    if (left == 0) return kavro::unexpected(BodyFailure::TimedOut);
    if (!set_dword(transfer->request, WINHTTP_OPTION_RECEIVE_TIMEOUT, static_cast<DWORD>(left))) {
      return kavro::unexpected(BodyFailure::Broken);
    }
    DWORD got = 0;
    if (!WinHttpReadData(transfer->request, buffer, sizeof buffer, &got)) {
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

SigninHttpClient::SigninHttpClient(ClientSettings settings) : settings_(std::move(settings)) {}

kavro::expected<HttpReply, SendFailure> SigninHttpClient::post_json(
    std::string_view path, std::string_view body_json,
    std::optional<std::string_view> bearer) const {
  if (bearer && !is_sendable_header_value(*bearer)) {
    return kavro::unexpected(SendFailure::UnsendableHeader);
  }
  const auto head_deadline = Clock::now() + settings_.head_timeout;
  auto transfer = std::make_unique<Transfer>();
  transfer->body_timeout = settings_.body_timeout;
  transfer->session = open_session(settings_);
  if (transfer->session == nullptr) return kavro::unexpected(SendFailure::Transport);
  const int head_ms = millis_left(head_deadline);
  const int connect_ms = settings_.connect_timeout.count() > 0
                             ? std::min(head_ms, static_cast<int>(settings_.connect_timeout.count()))
                             : head_ms;
  if (!WinHttpSetTimeouts(transfer->session, head_ms, connect_ms, head_ms, head_ms)) {
    return kavro::unexpected(SendFailure::Transport);
  }
  transfer->connection = WinHttpConnect(transfer->session,
                                        widen_ascii(kavro::config::kPanelHost).c_str(),
                                        INTERNET_DEFAULT_HTTPS_PORT, 0);
  if (transfer->connection == nullptr) return kavro::unexpected(SendFailure::Transport);
  transfer->request = WinHttpOpenRequest(transfer->connection, L"POST", widen_ascii(path).c_str(),
                                         nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
  if (transfer->request == nullptr) return kavro::unexpected(SendFailure::Transport);
  // No cookie store and no redirects, as on every platform.
  if (!set_dword(transfer->request, WINHTTP_OPTION_DISABLE_FEATURE,
                 WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS)) {
    return kavro::unexpected(SendFailure::Transport);
  }

  std::wstring headers = L"Content-Type: application/json\r\n";
  if (bearer) headers += L"Authorization: Bearer " + header_text(*bearer) + L"\r\n";
  const auto body_size = static_cast<DWORD>(body_json.size());
  if (!WinHttpSendRequest(transfer->request, headers.c_str(), static_cast<DWORD>(headers.size()),
                          const_cast<char*>(body_json.data()), body_size, body_size, 0)) {
    return kavro::unexpected(send_failure(GetLastError()));
  }
  // The whole reply head must be in before the head's deadline, however it trickles.
  const int left = millis_left(head_deadline);
  if (left == 0) return kavro::unexpected(SendFailure::NoReplyHead);
  set_dword(transfer->request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(left));
  set_dword(transfer->request, WINHTTP_OPTION_RECEIVE_TIMEOUT, static_cast<DWORD>(left));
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
  return HttpReply(std::move(transfer));
}

std::shared_ptr<SigninHttpClient> signin_http_client() {
  using std::chrono::seconds;
  return std::make_shared<SigninHttpClient>(ClientSettings{
      .user_agent = "KavroDesktop-Signin/0.1.0",
      .connect_timeout = seconds(4),
      .head_timeout = seconds(8),
      .body_timeout = seconds(8),
  });
}

}  // namespace kavro::signin
