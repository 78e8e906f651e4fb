#include "page_bridge.hpp"

#include "invocation_key.hpp"
#include "kavro/embedded.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_framework();
}

namespace kavro::fw::detail {

namespace {

constexpr char kKeyMarker[] = "@KAVRO_INVOKE_KEY@";
constexpr char kHandlerMarker[] = "@KAVRO_HANDLER_NAME@";
// More early calls than this before their document's commit is seen are not plausible
// from the page object; the rest are treated like calls with a wrong key.
constexpr std::size_t kMaxEarlyCalls = 1024;
// A released reply settles its promise with undefined, which a page object never sends
// itself; only a flood of refused calls reaches this many.
constexpr std::size_t kMaxUnanswered = 256;
// The origin that the page object of a local page states.
constexpr char kLocalOrigin[] = "kavro-local://app";

void replace_all(std::string& text, std::string_view marker, std::string_view value) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

std::string page_object_source(const std::string& key) {
  const EmbeddedFile* file = find_embedded(embedded_files_framework(), "page_object.js");
  std::string source(file ? file->text() : std::string_view());
  replace_all(source, kKeyMarker, key);
  replace_all(source, kHandlerMarker, kMessageHandlerName);
  return source;
}

}  // namespace

PageBridge::PageBridge(std::string label, std::string init_script, CallRouter& router, PageFront& front)
    : label_(std::move(label)),
      init_script_(std::move(init_script)),
      router_(router),
      front_(front),
      keys_(new_invocation_key()),
      // Until its first document commits, the window is nobody's origin.
      caller_{label_, label_, false, std::nullopt} {}

void PageBridge::start() { install_scripts(); }

void PageBridge::install_scripts() {
  std::vector<std::string> sources{page_object_source(keys_.pending())};
  if (!init_script_.empty()) sources.push_back(init_script_);
  front_.set_page_scripts(sources);
}

void PageBridge::committed(const std::string& uri, bool local) {
  if (closed_) return;
  caller_ = Caller{label_, label_, false, std::nullopt};
  origin_.clear();
  committed_url_.reset();
  if (auto url = kavro::url::parse(uri)) committed_url_ = std::move(*url);
  if (local) {
    caller_.local = true;
    origin_ = kLocalOrigin;
  } else if (committed_url_) {
    origin_ = committed_url_->origin();
    caller_.remote = committed_url_;
  }
  keys_.commit(new_invocation_key());
  install_scripts();
  listeners_.clear();
  // The calls they answer went with the document that made them.
  unanswered_.clear();
  // Calls that carried the new document's key before its commit was seen go on now.
  auto early = std::move(early_);
  early_.clear();
  for (auto& [envelope, call] : early) run(std::move(envelope), std::move(call));
}

void PageBridge::receive(CallEnvelope envelope, std::unique_ptr<PageCall> call) {
  if (closed_) return;
  switch (keys_.match(envelope.key)) {
    case DocumentKeys::Match::Current:
      run(std::move(envelope), std::move(call));
      return;
    case DocumentKeys::Match::Pending:
      if (early_.size() < kMaxEarlyCalls) {
        early_.emplace_back(std::move(envelope), std::move(call));
        return;
      }
      break;
    case DocumentKeys::Match::None:
      break;
  }
  leave_unanswered(std::move(call));
}

void PageBridge::leave_unanswered(std::unique_ptr<PageCall> call) {
  if (unanswered_.size() < kMaxUnanswered) unanswered_.push_back(call->take_reply());
}

void PageBridge::run(CallEnvelope envelope, std::unique_ptr<PageCall> call) {
  // Another document's call (one that replaced the committed one without a navigation,
  // or the one before it) is never judged as the committed document's.
  if (origin_.empty() || envelope.origin != origin_) {
    leave_unanswered(std::move(call));
    return;
  }
  auto reply = std::make_shared<ReplyChannel>(envelope.command.value_or(std::string()), call->take_reply());
  if (!envelope.command) {
    reply->reject("invalid command call: the command name is not a string");
    return;
  }
  std::string& command = *envelope.command;
  if (!router_.permitted(command, caller_)) {
    reply->reject(not_allowed_text(command));
    return;
  }
  auto args = call->read_args(command);
  if (!args) {
    reply->reject("invalid args for command `" + command + "`: nested too deeply");
    return;
  }
  router_.dispatch(*this, std::move(command), std::move(*args), std::move(reply));
}

void PageBridge::add_listener(const std::string& event, std::uint64_t id) { listeners_[event].insert(id); }

void PageBridge::remove_listener(const std::string& event, std::uint64_t id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) listeners_.erase(it);
}

void PageBridge::deliver(const std::string& event, const std::string& payload) {
  if (closed_ || !listeners_.contains(event) || keys_.current().empty()) return;
  std::string script = "window.__SHELL__&&window.__SHELL__.__dispatch(";
  script += Json(keys_.current()).dump();
  script += ',';
  script += Json(event).dump(-1, ' ', false, Json::error_handler_t::replace);
  script += ',';
  script += payload;
  script += ");";
  front_.run_page_script(script);
}

void PageBridge::close() {
  closed_ = true;
  early_.clear();
  unanswered_.clear();
  listeners_.clear();
}

}  // namespace kavro::fw::detail
