// The bridge side of a window: page object scripts, invocation keys, calls and events.
#include "app_core.hpp"
#include "invocation_key.hpp"
#include "jsc_json.hpp"
#include "kavro/embedded.hpp"
#include "local_scheme.hpp"
#include "window_core.hpp"

namespace kavro {
const std::vector<EmbeddedFile>& embedded_files_framework();
}

namespace kavro::fw::detail {

namespace {

// Placeholders that page_object_source fills in. They must match the script's spelling exactly,
// since a marker that is not found raises no error.
constexpr char kKeyMarker[] = "@KAVRO_INVOKE_KEY@";
constexpr char kHandlerMarker[] = "@KAVRO_HANDLER_NAME@";
// More early calls than this before their document's commit is seen are not plausible
// from the page object; the rest are treated like calls with a wrong key.
constexpr std::size_t kMaxEarlyCalls = 1024;

// Without the embedded file the result is empty, and the page then gets an empty script rather
// than a failure.
std::string_view page_object_template() {
  for (const auto& file : embedded_files_framework()) {
    if (file.key == "page_object.js") return file.text();
  }
  return {};
}

// The search goes on behind the inserted value, so a value that contains the marker cannot make
// the loop endless. With a match at 10 and a value of 3 characters, it resumes at 13.
void replace_all(std::string& text, std::string_view marker, std::string_view value) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

std::string page_object_source(const std::string& key) {
  std::string source(page_object_template());
  replace_all(source, kKeyMarker, key);
  replace_all(source, kHandlerMarker, kMessageHandlerName);
  return source;
}

// Frames inside the page do not get the script, nor the key in it. It runs at document start,
// ahead of the page's own scripts, and the null lists mean that no address is filtered out.
user_script_ptr top_frame_script(const std::string& source) {
  return user_script_ptr(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                nullptr, nullptr));
}

}  // namespace

void WindowCore::install_scripts() {
  std::vector<user_script_ptr> fresh;
  // Scripts added now run in the next document, so they carry the pending key; the current
  // document already has its own. The page object goes in first, ahead of the init script.
  fresh.push_back(top_frame_script(page_object_source(keys_.pending())));
  if (!options_.init_script.empty()) fresh.push_back(top_frame_script(options_.init_script));
  // The old scripts come out before the new ones go in: a document that started in
  // between would get no page object at all, never one with the key of the current one.
  for (auto& script : scripts_) webkit_user_content_manager_remove_script(content_.get(), script.get());
  for (auto& script : fresh) webkit_user_content_manager_add_script(content_.get(), script.get());
  scripts_ = std::move(fresh);
}

const Caller& WindowCore::caller() const { return committed_caller_; }

void WindowCore::add_listener(const std::string& event, std::uint64_t id) { listeners_[event].insert(id); }

void WindowCore::remove_listener(const std::string& event, std::uint64_t id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  // An emptied entry must go, because listens only asks whether the event has one.
  if (it->second.empty()) listeners_.erase(it);
}

bool WindowCore::listens(const std::string& event) const { return listeners_.contains(event); }

// Events are dropped, not queued, when nobody listens or no document has a key yet. `payload` is
// inserted as it stands and so must already be JSON text. Event tick with payload 5 and key K ends
// in __dispatch("K","tick",5).
void WindowCore::deliver(const std::string& event, const std::string& payload) {
  if (closed_ || !listens(event) || keys_.current().empty()) return;
  std::string script = "window.__SHELL__&&window.__SHELL__.__dispatch(";
  script += Json(keys_.current()).dump();
  script += ',';
  script += Json(event).dump(-1, ' ', false, Json::error_handler_t::replace);
  script += ',';
  script += payload;
  script += ");";
  webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void WindowCore::on_commit() {
  const char* uri = webkit_web_view_get_uri(view_.get());
  // Starts as neither local nor remote, and stays so when the address is missing or cannot be
  // parsed.
  committed_caller_ = Caller{label_, label_, false, std::nullopt};
  if (uri && is_local_uri(uri)) {
    committed_caller_.local = true;
  } else if (auto url = kavro::url::parse(uri ? uri : "")) {
    committed_caller_.remote = std::move(*url);
  }
  // The caller and the key are replaced before the held calls run below, so those are judged as
  // calls of the new document.
  keys_.commit(new_invocation_key());
  install_scripts();
  // The ids were registered by the document that has just been replaced.
  listeners_.clear();
  // Calls that carried the new document's key before its commit was seen go on now.
  auto early = std::move(early_);
  // A moved-from container has no promised content, so it is emptied explicitly.
  early_.clear();
  for (auto& [message, reply] : early) process(message.get(), reply.get());
}

void WindowCore::on_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto key = string_property(message, "key");
  switch (keys_.match(key ? std::string_view(*key) : std::string_view())) {
    case DocumentKeys::Match::Current:
      process(message, reply);
      return;
    case DocumentKeys::Match::Pending:
      if (early_.size() < kMaxEarlyCalls) {
        // The signal only lends both objects, so a call that waits for the commit needs references
        // of its own.
        early_.emplace_back(g_object_ptr<JSCValue>::retain(message),
                            reply_ptr(webkit_script_message_reply_ref(reply)));
        return;
      }
      // Over the limit, the call takes the same path as one with a wrong key.
      break;
    case DocumentKeys::Match::None:
      break;
  }
  unanswered_.emplace_back(webkit_script_message_reply_ref(reply));
}

// The checks run from cheap to costly: the name, the permission, then the arguments, so a refused
// command has none of its arguments converted.
void WindowCore::process(JSCValue* message, WebKitScriptMessageReply* reply) {
  // Keeps the window alive while the command runs, even if the command closes it.
  auto self = shared_from_this();
  auto command = string_property(message, "cmd");
  auto channel = std::make_shared<ReplyChannel>(command.value_or(std::string()), reply,
                                                jsc_value_get_context(message));
  if (!command) {
    channel->reject("invalid command call: the command name is not a string");
    return;
  }
  if (!app_.permitted(*this, *command)) {
    channel->reject(not_allowed_text(*command));
    return;
  }
  auto args_value = g_object_ptr<JSCValue>::adopt(jsc_value_object_get_property(message, "args"));
  auto args = args_from_jsc(*command, args_value.get());
  if (!args) {
    channel->reject("invalid args for command `" + *command + "`: nested too deeply");
    return;
  }
  // If the channel is dropped without an answer, its destructor rejects the promise.
  app_.dispatch(*this, std::move(*command), std::move(*args), std::move(channel));
}

gboolean WindowCore::on_script_message(WebKitUserContentManager*, JSCValue* message,
                                       WebKitScriptMessageReply* reply, gpointer data) {
  static_cast<WindowCore*>(data)->on_message(message, reply);
  return TRUE;
}

}  // namespace kavro::fw::detail
