#pragma once
// The page bridge of one window: the page object with its document's invocation key, the
// caller recorded at each commit, the calls of the page and the events to it. It knows
// no toolkit: the window hands it calls and commits, and it acts through the window's
// page front and the application's call router.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "call_router.hpp"
#include "document_keys.hpp"
#include "kavro/fw/acl.hpp"
#include "page_call.hpp"
#include "page_front.hpp"

namespace kavro::fw::detail {

// The page object's one message channel.
inline constexpr char kMessageHandlerName[] = "kavroShell";

class PageBridge {
 public:
  PageBridge(std::string label, std::string init_script, CallRouter& router, PageFront& front);
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // Installs the page object for the first document.
  void start();
  // Who is calling: the window's label and the origin of the committed top-level document.
  const Caller& caller() const { return caller_; }
  // The address the committed top-level document had when it committed.
  const std::optional<kavro::url::Url>& committed_url() const { return committed_url_; }
  Window window() { return front_.window_handle(); }

  // A top-level document committed at `uri`; `local` when it is of the local origin.
  void committed(const std::string& uri, bool local);
  // A call is run only when it carries the committed document's key and states that
  // document's origin; a call with the next document's key waits for that commit.
  void receive(CallEnvelope envelope, std::unique_ptr<PageCall> call);
  // How many calls of the current document are held without an answer.
  std::size_t unanswered_count() const { return unanswered_.size(); }

  void add_listener(const std::string& event, std::uint64_t id);
  void remove_listener(const std::string& event, std::uint64_t id);
  void deliver(const std::string& event, const std::string& payload);  // payload: JSON text

  // The window is gone: nothing is kept or run any more.
  void close();

 private:
  void install_scripts();
  void run(CallEnvelope envelope, std::unique_ptr<PageCall> call);
  void leave_unanswered(std::unique_ptr<PageCall> call);

  std::string label_;
  std::string init_script_;
  CallRouter& router_;
  PageFront& front_;
  bool closed_ = false;
  DocumentKeys keys_;
  Caller caller_;
  // The committed document's origin as the page object states it.
  std::string origin_;
  std::optional<kavro::url::Url> committed_url_;
  // Replies of refused calls: kept unanswered, so their promises stay pending, until their
  // document goes; beyond a bound they are let go at once.
  std::vector<std::unique_ptr<NativeReply>> unanswered_;
  // Calls carrying the pending key, waiting for the commit of their document.
  std::vector<std::pair<CallEnvelope, std::unique_ptr<PageCall>>> early_;
  std::map<std::string, std::set<std::uint64_t>> listeners_;
};

}  // namespace kavro::fw::detail
