// The page object against the real bridge: replies, refusals, keys, frames and events.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>

#include "test_app.hpp"
#include "test_pages.hpp"

namespace kavro::fw {
namespace {

using testing::run_app;

constexpr char kInitScript[] = "window.__INIT_SAW_SHELL__ = typeof window.__SHELL__;\n";

WindowOptions page_window(std::string label, std::string page, std::string init = kInitScript) {
  WindowOptions options;
  options.label = std::move(label);
  options.address = LocalPage{std::move(page)};
  options.title = "Bridge test";
  options.init_script = std::move(init);
  return options;
}

// What the page's calls did on the native side.
struct Seen {
  std::mutex mutex;
  std::multiset<std::string> echo_texts;
  Json report;
};

CommandHandler test_commands(Seen& seen) {
  return [&seen](CommandCall&& call) -> bool {
    const std::string& name = call.name();
    Application& app = call.app();
    if (name == "echo") {
      auto text = call.args().get_optional<std::string>("text");
      if (text && *text) {
        std::lock_guard lock(seen.mutex);
        seen.echo_texts.insert(**text);
      }
      call.resolve(*call.args().raw());
      return true;
    }
    if (name == "fail") {
      call.reject("it failed");
      return true;
    }
    if (name == "drop") return true;
    if (name == "typed") {
      auto text = call.args().get<std::string>("text");
      if (text) {
        call.resolve(*text);
      } else {
        call.reject(text.error());
      }
      return true;
    }
    if (name == "slow") {
      auto owned = std::make_shared<CommandCall>(std::move(call));
      app.tasks().spawn([owned] {
        auto value = owned->args().get<double>("value");
        owned->resolve(value ? Json(*value * 2) : Json(value.error()));
      });
      return true;
    }
    if (name == "length") {
      const Json* body = call.args().raw();
      call.resolve(body ? Json(body->at("data").get_ref<const std::string&>().size()) : Json(nullptr));
      return true;
    }
    if (name == "emit_from_task") {
      auto owned = std::make_shared<CommandCall>(std::move(call));
      app.tasks().spawn([owned, &app] {
        app.emit("ping", Json{{"n", 2}});
        owned->resolve(nullptr);
      });
      return true;
    }
    if (name == "emit_targeted") {
      app.emit_to("nobody", "ping", Json{{"n", 9}});
      app.emit_to("main", "ping", Json{{"n", 5}});
      call.resolve(nullptr);
      return true;
    }
    if (name == "open_other") {
      auto other = app.create_window(page_window("other", "bridge_other.html"));
      if (other) {
        call.resolve(nullptr);
      } else {
        call.reject(other.error().text);
      }
      return true;
    }
    if (name == "report") {
      seen.report = *call.args().raw();
      call.resolve(nullptr);
      app.request_exit(0);
      return true;
    }
    return false;
  };
}


Json ok(Json value) { return Json{{"ok", true}, {"value", std::move(value)}}; }
Json err(std::string text) { return Json{{"ok", false}, {"error", std::move(text)}}; }

class BridgePage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    seen_ = new Seen();
    exit_code_ = run_app(
        [](Application& app) -> kavro::expected<void, std::string> {
          auto window = app.create_window(page_window("main", "bridge_index.html"));
          if (!window) return kavro::unexpected(window.error().text);
          return {};
        },
        test_commands(*seen_));
  }
  static void TearDownTestSuite() { delete seen_; }
  const Json& report() const { return seen_->report; }

  static Seen* seen_;
  static int exit_code_;
};
Seen* BridgePage::seen_ = nullptr;
int BridgePage::exit_code_ = -1;

TEST_F(BridgePage, RunsToItsReport) {
  EXPECT_EQ(exit_code_, 0);
  ASSERT_TRUE(report().is_object());
}

TEST_F(BridgePage, PageObjectIsFrozenHoldsNoKeyAndPrecedesTheInitScript) {
  EXPECT_EQ(report().value("init_saw_shell", ""), "object");
  EXPECT_EQ(report().value("frozen", false), true);
  EXPECT_EQ(report()["keys"], Json::array({"invoke", "listen"}));
  EXPECT_EQ(report().value("still_there", false), true);
  EXPECT_EQ(report().value("key_visible", true), false);
}

TEST_F(BridgePage, OwnCommandsResolveRejectAndAreRefusedWhenUnknown) {
  Json echoed = {{"text", "hi"}, {"n", 5}, {"big", 1099511627776ULL}, {"nested", {{"a", {1, 2.5, nullptr, true}}}}};
  EXPECT_EQ(report()["echo"], ok(echoed));
  EXPECT_EQ(report()["fail"], err("it failed"));
  EXPECT_EQ(report()["unknown"], err("Command nope not found"));
  EXPECT_EQ(report()["dropped"], err("Command drop gave no reply"));
  EXPECT_EQ(report()["task"], ok(42));
  EXPECT_EQ(report().value("many_ok", false), true);
  EXPECT_EQ(report()["big"], ok(2 * 1024 * 1024 + 2));  // the last character is two UTF-8 bytes
}

TEST_F(BridgePage, ArgumentErrorsNameTheKeyAndTheCommand) {
  EXPECT_EQ(report()["typed_wrong"], err("invalid args `text` for command `typed`: expected a string"));
  EXPECT_EQ(report()["typed_missing"], err("invalid args `text` for command `typed`: missing required key"));
  EXPECT_EQ(report()["typed_ok"], ok("fine"));
  EXPECT_EQ(report()["path_bad"], err("invalid args `path` for command `path.dirname`: expected a string"));
}

TEST_F(BridgePage, DefaultPageOperationsAnswerAndMissingFacilitiesAreNamed) {
  EXPECT_EQ(report()["app_name"], ok("Fw-test"));
  EXPECT_EQ(report()["app_version"], ok("9.8.7"));
  EXPECT_EQ(report()["app_identifier"], ok("fw test"));
  // Run from a build tree, the program has no installed bundle.
  EXPECT_EQ(report()["app_other"], ok(nullptr));
  EXPECT_EQ(report()["tray"], err("plugin tray not found"));
  EXPECT_TRUE(report()["menu"].value("ok", false) && report()["menu"]["value"].is_number_unsigned())
      << report()["menu"].dump();
  EXPECT_EQ(report()["window_list"], ok(Json::array({"main"})));
  EXPECT_EQ(report()["window_title"], ok("Bridge test"));
  EXPECT_EQ(report()["window_fullscreen"], ok(false));
  EXPECT_EQ(report()["window_scale"], ok(1.0));
  EXPECT_EQ(report()["window_missing"], err("window not found: nowhere"));
  EXPECT_EQ(report()["webview_list"], ok(Json::array({{{"label", "main"}, {"window_label", "main"}}})));
  EXPECT_EQ(report()["path_join"], ok("a/c/d"));
  EXPECT_EQ(report()["path_basename"], ok("file"));
}

TEST_F(BridgePage, ACallWithAWrongKeyStaysPendingAndRunsNothing) {
  EXPECT_EQ(report().value("wrong_key", ""), "pending");
  std::lock_guard lock(seen_->mutex);
  EXPECT_EQ(seen_->echo_texts.count("stolen"), 0U);
  EXPECT_EQ(seen_->echo_texts.count("hi"), 1U);
}

TEST_F(BridgePage, ListenersReceivePayloadsOfTheirWindowUntilUnlistened) {
  EXPECT_EQ(report()["events"], Json::array({{{"n", 1}}, {{"n", 2}}, {{"n", 5}}, {{"n", 6}}}));
}

TEST_F(BridgePage, AWindowThePermissionTableDoesNotAdmitCanCallNothing) {
  const Json& other = report()["other_window"];
  EXPECT_EQ(other["echo"], err("Command echo not allowed by ACL"));
  EXPECT_EQ(other["app_name"], err("Command app.name not allowed by ACL"));
  EXPECT_EQ(other["listen"], err("Command event.listen not allowed by ACL"));
  std::lock_guard lock(seen_->mutex);
  EXPECT_EQ(seen_->echo_texts.count("from-other"), 0U);
}

}  // namespace
}  // namespace kavro::fw
