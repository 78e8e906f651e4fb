/*
 * A test fixture that runs a local HTTPS server in the panel's place, records each POST it
 * receives and answers with canned replies, some of them late or never finished. Test code and
 * server handlers share the replies, the request log and the current gate under mutex_. Opening
 * the gate lets waiting handlers end early. Replies can be set before or after serve(), as a
 * handler looks them up when its request arrives.
 */
#include "panel_stub.hpp"

#include <algorithm>
#include <cctype>
#include <thread>

namespace kavro::signin {

// The printers sit in the enums' own namespace, where GoogleTest looks them up, so failed
// comparisons show names and not numbers.
void PrintTo(ServerFailure failure, std::ostream* out) {
  switch (failure) {
    case ServerFailure::Refused: *out << "Refused"; return;
    case ServerFailure::Offline: *out << "Offline"; return;
    case ServerFailure::Malformed: *out << "Malformed"; return;
  }
}

void PrintTo(SendFailure failure, std::ostream* out) {
  switch (failure) {
    case SendFailure::UnsendableHeader: *out << "UnsendableHeader"; return;
    case SendFailure::Transport: *out << "Transport"; return;
    case SendFailure::NoReplyHead: *out << "NoReplyHead"; return;
  }
}

void PrintTo(BodyFailure failure, std::ostream* out) {
  switch (failure) {
    case BodyFailure::TimedOut: *out << "TimedOut"; return;
    case BodyFailure::TooLarge: *out << "TooLarge"; return;
    case BodyFailure::Broken: *out << "Broken"; return;
  }
}

}  // namespace kavro::signin

namespace kavro::signin::testing {
namespace {

// The longest a held head or stalled body waits when no test opens the gate, so a forgotten
// release cannot hang the run.
constexpr auto kHoldLimit = std::chrono::seconds(20);

// The HTTP library adds these connection details to the request's header map itself; the client
// never sent them.
bool is_pseudo_header(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

}  // namespace

// A header sent twice reads as empty, just like an absent one, so a test expecting a value also
// proves that it came exactly once.
std::string SeenRequest::header(const std::string& name) const {
  if (headers.count(name) != 1) return {};
  return headers.find(name)->second;
}

// Lower-cased and sorted, so comparisons depend on neither spelling nor order. Repeated headers
// stay as repeated names.
std::vector<std::string> SeenRequest::header_names() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : headers) {
    if (is_pseudo_header(name)) continue;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.push_back(lower);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void PanelServer::SetUp() {
  auto pki = kavro::test_support::sandbox_pki();
  ASSERT_TRUE(pki.has_value()) << pki.error();
  stub_ = std::make_unique<kavro::test_support::HttpsStub>(*pki);
  install_handlers(*stub_);
}

// The gate opens first, since a handler still waiting on it could delay the stop. The stub is null
// when SetUp failed before creating it.
void PanelServer::TearDown() {
  release();
  if (stub_) stub_->stop();
}

void PanelServer::serve() {
  auto started = stub_->start("127.0.0.1", 443);
  ASSERT_TRUE(started.has_value()) << started.error();
  // The server ignores a stop that comes before its serving thread is running, so a test
  // that ends at once would wait for it forever.
  for (int tries = 0; tries < 5000 && !stub_->server().is_running(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(stub_->server().is_running());
}

// The old stub stops first because both use port 443. Handlers belong to a server and are
// installed again; canned replies and seen requests belong to the fixture and carry over.
void PanelServer::serve_with(const kavro::test_support::TestPki& pki) {
  stub_->stop();
  stub_ = std::make_unique<kavro::test_support::HttpsStub>(pki);
  install_handlers(*stub_);
  serve();
}

void PanelServer::reply_with(CannedReply reply) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
}

void PanelServer::reply_on(const std::string& path, CannedReply reply) {
  std::lock_guard lock(mutex_);
  path_replies_[path] = std::move(reply);
}

// The gate stays open, so later requests are not held either until next_case() puts a new one in
// place.
void PanelServer::release() {
  std::lock_guard lock(mutex_);
  release_->open();
}

// Handlers of the previous case keep their own pointer to the old gate, so they are let go while
// new requests meet a closed one. The request log is emptied but the canned replies stay.
void PanelServer::next_case() {
  std::lock_guard lock(mutex_);
  release_->open();
  release_ = std::make_shared<kavro::test_support::Gate>();
  seen_.clear();
}

std::vector<SeenRequest> PanelServer::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void PanelServer::install_handlers(kavro::test_support::HttpsStub& stub) {
  stub.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    answer(request, response);
  });
}

// Reply and gate are copied under the lock and the waiting happens outside it. Waiting with the
// lock held would block release(), which needs the same mutex to open the gate.
void PanelServer::answer(const httplib::Request& request, httplib::Response& response) {
  CannedReply reply;
  std::shared_ptr<kavro::test_support::Gate> gate;
  {
    std::lock_guard lock(mutex_);
    gate = release_;
    seen_.push_back({request.method, request.path, request.headers, request.body});
    const auto own = path_replies_.find(request.path);
    // A reply set for the exact path wins over the general one.
    reply = own == path_replies_.end() ? reply_ : own->second;
  }
  if (reply.hold_head) gate->wait_for(kHoldLimit);
  // The gate doubles as an interruptible sleep: a wait that runs its full time goes on to the
  // reply, while an opened gate ends the handler at once.
  if (reply.head_delay.count() > 0 && gate->wait_for(reply.head_delay)) return;
  response.status = reply.status;
  if (!reply.location.empty()) response.set_header("Location", reply.location);
  switch (reply.held) {
    case HeldBody::None:
      response.set_content(reply.body, reply.content_type.c_str());
      break;
    // The whole body goes out in one write, but chunked, so the client gets no length in advance.
    case HeldBody::Chunked:
      response.set_chunked_content_provider(
          reply.content_type.c_str(), [body = reply.body](std::size_t, httplib::DataSink& sink) {
            if (!sink.write(body.data(), body.size())) return false;
            sink.done();
            return true;
          });
      break;
    // Sends one byte, then nothing. Returning false breaks the body off without a proper end, and
    // the flag records that the full hold limit passed with no release.
    case HeldBody::Stalled:
      response.set_chunked_content_provider(
          reply.content_type.c_str(), [this, gate](std::size_t, httplib::DataSink& sink) {
            sink.write("{", 1);
            if (!gate->wait_for(kHoldLimit)) held_body_outwaited_ = true;
            return false;
          });
      break;
    // One space at once, then another every 200 ms with no end marked, so data keeps arriving but
    // the body never completes. It stops when the gate opens or a write fails.
    case HeldBody::Trickled:
      response.set_chunked_content_provider(
          reply.content_type.c_str(), [gate](std::size_t offset, httplib::DataSink& sink) {
            if (offset > 0 && gate->wait_for(std::chrono::milliseconds(200))) return false;
            return sink.write(" ", 1);
          });
      break;
    // Five pieces with a second between them, so a complete body takes about four seconds even
    // though no single pause exceeds one.
    case HeldBody::Paced:
      response.set_chunked_content_provider(
          reply.content_type.c_str(),
          [gate, body = reply.body, piece = std::size_t{0}](std::size_t,
                                                            httplib::DataSink& sink) mutable {
            constexpr std::size_t kPieces = 5;
            if (piece > 0 && gate->wait_for(std::chrono::seconds(1))) return false;
            // Multiplying before dividing makes the pieces meet without gaps: 12 bytes are cut at
            // 0, 2, 4, 7, 9 and 12.
            const std::size_t from = body.size() * piece / kPieces;
            const std::size_t to = body.size() * (piece + 1) / kPieces;
            if (!sink.write(body.data() + from, to - from)) return false;
            if (++piece == kPieces) sink.done();
            return true;
          });
      break;
  }
}

}  // namespace kavro::signin::testing
