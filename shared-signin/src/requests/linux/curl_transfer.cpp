// The sign-in client's transfer on Linux: libcurl, driven through a multi handle so that
// the head and the body keep their own deadlines.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "requests/http_transfer.hpp"

namespace kavro::signin {

using Clock = std::chrono::steady_clock;

// One request in flight. Callbacks hold its address, so it never moves.
struct Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string request_body;

  long status = 0;
  bool head_done = false;
  bool ended = false;
  CURLcode result = CURLE_OK;
  bool too_large = false;
  std::string body;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
};

void TransferRelease::operator()(Transfer* transfer) const { delete transfer; }

namespace {

void ensure_curl_ready() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (!transfer.head_done && (line == "\r\n" || line == "\n")) {
    long code = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
    // An interim 1xx head is followed by the real one.
    if (code >= 200) {
      transfer.status = code;
      transfer.head_done = true;
    }
  }
  return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.body.size() + length > SigninHttpClient::kMaxReplyBody) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body.append(data, length);
  return length;
}

enum class Driven { Reached, Ended, Late };

// Moves the transfer on until `reached` holds, the transfer ends, or `deadline` passes.
template <class Reached>
Driven drive(Transfer& transfer, Clock::time_point deadline, Reached reached) {
  for (;;) {
    int running = 0;
    if (curl_multi_perform(transfer.multi, &running) != CURLM_OK) {
      transfer.ended = true;
      transfer.result = CURLE_FAILED_INIT;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(transfer.multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        transfer.ended = true;
        transfer.result = message->data.result;
      }
    }
    if (reached()) return Driven::Reached;
    if (transfer.ended) return Driven::Ended;
    const auto now = Clock::now();
    if (now >= deadline) return Driven::Late;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    const auto wait = std::min<std::chrono::milliseconds::rep>(left.count(), 1000);
    curl_multi_poll(transfer.multi, nullptr, 0, static_cast<int>(wait), nullptr);
  }
}

bool configure(Transfer& transfer, const ClientSettings& settings, const std::string& url) {
  CURL* easy = transfer.easy;
  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_POST, 1L);
  set(CURLOPT_POSTFIELDS, transfer.request_body.c_str());
  set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.request_body.size()));
  set(CURLOPT_HTTPHEADER, transfer.headers);
  if (!settings.user_agent.empty()) set(CURLOPT_USERAGENT, settings.user_agent.c_str());
  if (settings.connect_timeout.count() > 0) {
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
  }
  // Signals cannot interrupt a resolver on a worker thread; time-outs must still work.
  set(CURLOPT_NOSIGNAL, 1L);
  // Without it, ending a transfer whose name lookup still waits for a silent name server
  // joins the resolver thread, holding the caller (and the device lock) far past the
  // time limits.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_VERBOSE, 0L);
  // A proxy's own reply to CONNECT must not pass for the server's reply head.
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_HEADERFUNCTION, &on_header);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  set(CURLOPT_WRITEFUNCTION, &on_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  return ok;
}

bool append_header(curl_slist*& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list, line.c_str());
  if (grown == nullptr) return false;
  list = grown;
  return true;
}

}  // namespace

kavro::expected<TransferPtr, SendFailure> send_post(const PostRequest& request,
                                                   Clock::time_point head_deadline) {
  ensure_curl_ready();
  TransferPtr transfer(new Transfer);
  transfer->request_body = request.body;
  transfer->multi = curl_multi_init();
  transfer->easy = curl_easy_init();
  if (transfer->multi == nullptr || transfer->easy == nullptr) {
    return kavro::unexpected(SendFailure::Transport);
  }
  bool ok = true;
  for (const auto& line : request.headers) ok = ok && append_header(transfer->headers, line);
  // An empty Expect line keeps the client from waiting for a 100 Continue first.
  ok = ok && append_header(transfer->headers, "Expect:");
  ok = ok && configure(*transfer, *request.settings, request.url);
  ok = ok && curl_multi_add_handle(transfer->multi, transfer->easy) == CURLM_OK;
  if (!ok) return kavro::unexpected(SendFailure::Transport);

  Transfer& running = *transfer;
  switch (drive(running, head_deadline, [&] { return running.head_done; })) {
    case Driven::Reached: return transfer;
    case Driven::Ended: return kavro::unexpected(SendFailure::Transport);
    case Driven::Late: return kavro::unexpected(SendFailure::NoReplyHead);
  }
  return kavro::unexpected(SendFailure::Transport);
}

long transfer_status(const Transfer& transfer) { return transfer.status; }

kavro::expected<std::string, BodyFailure> read_transfer_body(Transfer& transfer,
                                                             Clock::time_point deadline) {
  if (drive(transfer, deadline, [] { return false; }) == Driven::Late) {
    return kavro::unexpected(BodyFailure::TimedOut);
  }
  if (transfer.too_large) return kavro::unexpected(BodyFailure::TooLarge);
  if (transfer.result != CURLE_OK) return kavro::unexpected(BodyFailure::Broken);
  return std::move(transfer.body);
}

}  // namespace kavro::signin
