// The page bridge case by case: each row loads a page, runs a script in it and compares
// what the script saw.
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>
#include <thread>

#include "page_session.hpp"
#include "test_pages.hpp"

namespace kavro::fw {
namespace {

using testing::PageSession;
using namespace std::chrono_literals;

// Plain HTTP on loopback: each port is an origin of its own.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<!doctype html><title>remote</title><p>remote</p>", "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Commands whose runs the rows can see afterwards.
struct Ran {
  std::multiset<std::string> texts;
};

CommandHandler recording(Ran& ran) {
  return [&ran](CommandCall&& call) -> bool {
    if (call.name() != "echo") return false;
    auto text = call.args().get<std::string>("text");
    if (text) ran.texts.insert(*text);
    call.resolve(text ? Json(*text) : Json(nullptr));
    return true;
  };
}

struct Row {
  const char* name;
  // "local:<path>", "remote:<path>" or an absolute address.
  const char* page;
  const char* script;  // an async function body; its value is compared
  Json expected;
};

Address address_of(const std::string& page, const LoopbackServer& server) {
  if (page.starts_with("local:")) return LocalPage{page.substr(6)};
  std::string href = page.starts_with("remote:") ? server.url(page.substr(7)) : page;
  return kavro::url::parse(href).value();
}

void run_rows(const std::vector<Row>& rows, Ran& ran) {
  LoopbackServer server;
  int code = PageSession::run(
      [&](PageSession& session) {
        for (const Row& row : rows) {
          auto loaded = session.load(address_of(row.page, server));
          ASSERT_TRUE(loaded) << row.name << ": " << loaded.error();
          auto seen = session.eval(row.script);
          ASSERT_TRUE(seen) << row.name << ": " << seen.error();
          EXPECT_EQ(*seen, row.expected) << row.name;
        }
      },
      recording(ran), testing::test_pages());
  EXPECT_EQ(code, 0);
}

constexpr char kCall[] =
    "return await window.__SHELL__.invoke('echo', {text: location.protocol}).then("
    "v => ({ok: v}), e => ({err: String(e)}));";

TEST(PageBridgeRows, EveryKindOfTopDocumentGetsThePageObjectAndItsCallsRun) {
  Ran ran;
  run_rows({{"local page", "local:storage.html", kCall, Json{{"ok", "kavro-local:"}}},
            {"loopback page", "remote:/a", kCall, Json{{"ok", "http:"}}},
            {"empty page", "about:blank", kCall, Json{{"ok", "about:"}}},
            {"frozen and keyless", "local:storage.html",
             "const S = window.__SHELL__; return [Object.isFrozen(S), Object.keys(S).sort(), "
             "JSON.stringify(S)];",
             Json::array({true, Json::array({"invoke", "listen"}), "{}"})}},
           ran);
  EXPECT_EQ(ran.texts, (std::multiset<std::string>{"kavro-local:", "http:", "about:"}));
}

// A document that replaces itself by a javascript: address gets a page object with the
// next document's key before any commit. Its calls wait for that commit and are then
// dropped, because the document that commits is of another origin.
TEST(PageBridgeSteps, AJavascriptReplacementsCallsDoNotRunUnderTheNextDocument) {
  LoopbackServer server;
  Ran ran;
  int code = PageSession::run(
      [&](PageSession& session) {
        ASSERT_TRUE(session.load(address_of("remote:/a", server)));
        auto replaced = session.eval(R"(
          const doc = '<script>window.__SHELL__.invoke("echo", {text: "replaced"});' +
                      'document.title = typeof window.__SHELL__;</scr' + 'ipt>';
          location.href = 'javascript:' + encodeURIComponent(JSON.stringify(doc));
          return true;)");
        ASSERT_TRUE(replaced) << replaced.error();
        Json title;
        for (int i = 0; i < 100 && title != "object"; ++i) {
          session.turn_for(50ms);
          title = session.eval("return document.title;").value_or(Json());
        }
        ASSERT_EQ(title, "object") << "the replacement document has no page object";
        ASSERT_TRUE(session.load(LocalPage{"storage.html"}));
        session.turn_for(300ms);
        auto own = session.invoke("echo", Json{{"text", "own"}});
        ASSERT_TRUE(own) << own.error();
        EXPECT_EQ(*own, (Json{{"ok", "own"}}));
      },
      recording(ran), testing::test_pages());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ran.texts, (std::multiset<std::string>{"own"}));
}

// Refused calls are held unanswered only up to a bound; the rest are let go at once, which
// settles their promises with no value.
TEST(PageBridgeSteps, RefusedCallsAreHeldOnlyUpToABound) {
  LoopbackServer server;
  Ran ran;
  int code = PageSession::run(
      [&](PageSession& session) {
        ASSERT_TRUE(session.load(address_of("remote:/a", server)));
        auto settled = session.eval(R"(
          const channel = window.webkit.messageHandlers.kavroShell;
          let settled = 0;
          for (let i = 0; i < 300; i++) {
            channel.postMessage({cmd: 'echo', args: {text: 'stolen'}, key: 'made-up',
                                 origin: location.origin}).then(v => { if (v === undefined) settled++; });
          }
          await new Promise(r => setTimeout(r, 500));
          return settled;)");
        ASSERT_TRUE(settled) << settled.error();
        EXPECT_EQ(*settled, 300 - 256);
      },
      recording(ran), testing::test_pages());
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(ran.texts.empty());
}

}  // namespace
}  // namespace kavro::fw
