// Menus through a real page: building, changing and showing them, refusals, and items
// chosen by real key presses, in a pop-up and by accelerator, reaching the page as events.
#include <thread>

#include "call_table.hpp"
#include "test_pages.hpp"

namespace kavro::fw {
namespace {

using testing::any_id;
using testing::err;
using testing::ok;
using testing::PageCall;

// Builds the description a menu item is expected to have. The four fields here are common to all
// kinds; extra adds those of one kind, such as checked, and would overwrite a common field of the
// same name. A separator has no extra fields and an empty text.
Json item_json(const char* rid, const char* kind, const char* id, const char* text, Json extra = Json::object()) {
  Json item{{"rid", rid}, {"kind", kind}, {"id", id}, {"text", text}};
  item.update(extra);
  return item;
}

// The rows act on shared menus, so their order matters: adding or moving one changes what later
// rows see. The name after any_id() stands for the id that reply gave, and later rows write it as
// @name in arguments, expected replies and error texts.
TEST(MenuOps, MenusAreBuiltChangedAndShownThroughThePage) {
  const Json enabled_no_accel{{"enabled", true}, {"accelerator", nullptr}};
  // @file starts as open, sep, wrap. Inserting @pic at 0 gives pic, open, sep, wrap; prepending
  // @open, already there, gives open, pic, open, sep, wrap; remove_at 0 drops the front copy, and
  // removing @pic leaves open, sep, wrap. So one item can stand in a menu twice. menu.get on @bar
  // finds wrap a level down, inside @file, and answers null for an unknown id. Setting the
  // application's or window's menu answers the one set before, null at first. @inner refuses @file
  // because @file already holds @inner, which would close a loop.
  const std::vector<PageCall> calls = {
      {"menu.new", {{"kind", "item"}, {"id", "open"}, {"text", "Open"}, {"accelerator", "Ctrl+O"}}, any_id(), "open"},
      {"menu.new", {{"kind", "check"}, {"id", "wrap"}, {"text", "Wrap"}, {"checked", true}}, any_id(), "wrap"},
      {"image.new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}}, any_id(), "img"},
      {"menu.new", {{"kind", "icon"}, {"id", "pic"}, {"text", "Pic"}, {"icon", "@img"}}, any_id(), "pic"},
      {"menu.new", {{"kind", "separator"}, {"id", "sep"}}, any_id(), "sep"},
      {"menu.new", {{"kind", "submenu"}, {"id", "file"}, {"text", "File"}, {"items", {"@open", "@sep", "@wrap"}}},
       any_id(), "file"},
      {"menu.new", {{"items", {"@file"}}}, any_id(), "bar"},
      {"menu.items", {{"rid", "@file"}},
       ok({item_json("@open", "item", "open", "Open", {{"enabled", true}, {"accelerator", "<Control>o"}}),
           item_json("@sep", "separator", "sep", ""),
           item_json("@wrap", "check", "wrap", "Wrap", {{"enabled", true}, {"checked", true}, {"accelerator", nullptr}})})},
      {"menu.get", {{"rid", "@bar"}, {"id", "wrap"}},
       ok(item_json("@wrap", "check", "wrap", "Wrap", {{"enabled", true}, {"checked", true}, {"accelerator", nullptr}}))},
      {"menu.get", {{"rid", "@bar"}, {"id", "nowhere"}}, ok(nullptr)},

      {"menu.set_text", {{"rid", "@open"}, {"text", "Open\u2026"}}, ok(nullptr)},
      {"menu.text", {{"rid", "@open"}}, ok("Open\u2026")},
      {"menu.set_enabled", {{"rid", "@open"}, {"enabled", false}}, ok(nullptr)},
      {"menu.is_enabled", {{"rid", "@open"}}, ok(false)},
      {"menu.set_checked", {{"rid", "@wrap"}, {"checked", false}}, ok(nullptr)},
      {"menu.is_checked", {{"rid", "@wrap"}}, ok(false)},
      {"menu.set_accelerator", {{"rid", "@open"}, {"accelerator", "Ctrl+Shift+F4"}}, ok(nullptr)},
      {"menu.get", {{"rid", "@file"}, {"id", "open"}},
       ok(item_json("@open", "item", "open", "Open\u2026", {{"enabled", false}, {"accelerator", "<Control><Shift>F4"}}))},
      {"menu.set_accelerator", {{"rid", "@open"}, {"accelerator", nullptr}}, ok(nullptr)},
      {"menu.set_icon", {{"rid", "@pic"}, {"icon", nullptr}}, ok(nullptr)},
      {"menu.set_icon", {{"rid", "@pic"}, {"icon", "@img"}}, ok(nullptr)},

      {"menu.insert", {{"rid", "@file"}, {"items", {"@pic"}}, {"position", 0}}, ok(nullptr)},
      {"menu.prepend", {{"rid", "@file"}, {"items", {"@open"}}}, ok(nullptr)},
      {"menu.remove_at", {{"rid", "@file"}, {"position", 0}}, ok(nullptr)},
      {"menu.remove", {{"rid", "@file"}, {"item", "@pic"}}, ok(nullptr)},
      {"menu.items", {{"rid", "@file"}},
       ok({item_json("@open", "item", "open", "Open\u2026", {{"enabled", false}, {"accelerator", nullptr}}),
           item_json("@sep", "separator", "sep", ""),
           item_json("@wrap", "check", "wrap", "Wrap", {{"enabled", true}, {"checked", false}, {"accelerator", nullptr}})})},
      {"menu.new", {{"kind", "submenu"}, {"text", "Inner"}}, any_id(), "inner"},
      {"menu.append", {{"rid", "@file"}, {"items", {"@inner"}}}, ok(nullptr)},

      {"menu.popup", {{"rid", "@bar"}, {"x", 10}, {"y", 10}}, ok(nullptr)},
      {"menu.popup", {{"rid", "@bar"}, {"x", 1e300}, {"y", -5}}, ok(nullptr)},
      {"menu.set_as_app_menu", {{"rid", "@bar"}}, ok(nullptr)},
      {"menu.set_as_app_menu", {{"rid", "@bar"}}, ok("@bar")},
      {"menu.create_default", Json::object(), any_id(), "default"},
      {"menu.set_as_window_menu", {{"rid", "@default"}}, ok(nullptr)},
      {"menu.set_as_window_menu", {{"rid", "@bar"}}, ok("@default")},
      {"menu.set_as_help_menu", {{"rid", "@file"}}, ok(nullptr)},
      {"menu.set_as_window_list_menu", {{"rid", "@file"}}, ok(nullptr)},

      {"menu.new", {{"kind", "bogus"}}, err("unknown menu kind `bogus`")},
      {"menu.new", {{"kind", "item"}, {"items", {"@open"}}}, err("only a menu or submenu holds items")},
      {"menu.new", {{"kind", "item"}, {"checked", true}}, err("only a check item can be checked")},
      {"menu.new", {{"kind", "item"}, {"accelerator", "Hyper+O"}}, err("invalid accelerator `Hyper+O`")},
      {"menu.new", {{"kind", "item"}, {"accelerator", "Ctrl+NoSuchKey"}}, err("invalid accelerator `Ctrl+NoSuchKey`")},
      {"menu.new", {{"kind", "item"}, {"text", 5}}, err("invalid args `text` for command `menu.new`: expected a string")},
      {"menu.append", {{"rid", "@file"}, {"items", {"@bar"}}}, err("a menu cannot go into another menu")},
      {"menu.append", {{"rid", "@inner"}, {"items", {"@file"}}}, err("a menu cannot hold itself")},
      {"menu.append", {{"rid", "@file"}, {"items", {"@file"}}}, err("a menu cannot hold itself")},
      {"menu.append", {{"rid", "@open"}, {"items", {"@wrap"}}}, err("only a menu or submenu holds items")},
      {"menu.append", {{"rid", "@file"}, {"items", {123456}}}, err("resource id 123456 not found")},
      {"menu.append", {{"rid", "@file"}, {"items", "@open"}},
       err("invalid args `items` for command `menu.append`: expected an array of resource ids")},
      {"menu.remove_at", {{"rid", "@file"}, {"position", 99}}, err("no item at position 99")},
      {"menu.remove", {{"rid", "@file"}, {"item", "@pic"}}, err("the item is not in this menu")},
      {"menu.is_checked", {{"rid", "@open"}}, err("only a check item can be checked")},
      {"menu.set_checked", {{"rid", "@open"}, {"checked", true}}, err("only a check item can be checked")},
      {"menu.set_icon", {{"rid", "@open"}, {"icon", "@img"}}, err("only an icon item can have an icon")},
      {"menu.set_icon", {{"rid", "@pic"}, {"icon", "@open"}}, err("resource id @open is not an image")},
      {"menu.set_accelerator", {{"rid", "@file"}, {"accelerator", "Ctrl+K"}}, err("only an item can have an accelerator")},
      {"menu.popup", {{"rid", "@open"}}, err("only a menu or submenu can be shown")},
      {"menu.set_as_app_menu", {{"rid", "@file"}}, err("only a menu can be the application's menu")},
      {"menu.set_as_window_menu", {{"rid", "@open"}}, err("only a menu can be a window's menu")},
      {"menu.set_as_help_menu", {{"rid", "@bar"}}, err("only a submenu can take this role")},
      {"menu.text", {{"rid", "@img"}}, err("resource id @img is not a menu or menu item")},
      {"image.size", {{"rid", "@open"}}, err("resource id @open is not an image")},
      {"menu.set_enabled", {{"rid", "@open"}, {"enabled", "no"}},
       err("invalid args `enabled` for command `menu.set_enabled`: expected a boolean")},

      // Closing a number drops the page's hold; the submenu still shows the item.
      {"resources.close", {{"rid", "@wrap"}}, ok(nullptr)},
      {"menu.text", {{"rid", "@wrap"}}, err("resource id @wrap not found")},
      {"menu.get", {{"rid", "@bar"}, {"id", "wrap"}},
       ok(item_json("@wrap", "check", "wrap", "Wrap", {{"enabled", true}, {"checked", false}, {"accelerator", nullptr}}))},
  };
  Json replies = testing::run_page_calls(calls);
  testing::expect_replies(calls, replies);
}

// Presses keys on the X display after a pause that lets the pop-up appear, even on a busy
// machine.
bool press_keys(const std::vector<std::string>& keys) {
  // This blocks the calling thread for a second and a half, so it must not be called where the
  // main loop would have to wait for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The keys follow the options, so two keys become one xdotool call that leaves 100 ms between
  // them.
  std::vector<std::string> arguments{"key", "--delay", "100"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return testing::run_xdotool(arguments);
}

WindowOptions page_window(const char* page, const char* title, bool visible = true) {
  WindowOptions options;
  // The label follows from visibility alone: a visible window is main, the hidden one keeper. Both
  // visible pages of the test below therefore use the label main, one after the other.
  options.label = visible ? "main" : "keeper";
  options.address = LocalPage{page};
  options.title = title;
  options.visible = visible;
  return options;
}

// The keyboard goes on working after a window closed with its pop-up open: the pop-up's
// grab of the keyboard went with it.
TEST(MenuOps, ItemsChosenInAPopupAndByAcceleratorReachThePageAsEvents) {
  // Stays null until the page sends its report; the checks after the run rely on that to tell a
  // silent page from one that answered.
  Json report;
  int code = testing::run_app(
      [](Application& app) -> kavro::expected<void, std::string> {
        // Keeps the application running between the two windows.
        for (auto options : {page_window("storage.html", "Keeper", false), page_window("menu_leaver.html", "Leaver")}) {
          // A failed creation ends the set-up with its error text, so the test does not go on with
          // a window missing.
          if (auto made = app.create_window(std::move(options)); !made) return kavro::unexpected(made.error().text);
        }
        return {};
      },
      [&report](CommandCall&& call) -> bool {
        // Taken before any branch moves the call away; the application reference stays usable
        // after that.
        Application& app = call.app();
        if (call.name() == "leave") {
          // Answered before the window closes, because the page that made the call goes away with
          // it.
          call.resolve(nullptr);
          // Posting lets this handler return first, so the window is not closed from inside a call
          // made by its own page.
          app.post([&app] {
            if (auto leaver = app.window("main")) (void)leaver->close();
            // The second post puts the creation in a later step than the close, since the new
            // window takes over the label main. Only the hidden keeper window is left in between.
            app.post([&app] { (void)app.create_window(page_window("menu_popup.html", "Keys")); });
          });
        } else if (call.name() == "press") {
          // The keys must be read before the next line moves the call. A missing list counts as
          // empty.
          auto keys = call.args().get<Json>("keys").value_or(Json::array()).get<std::vector<std::string>>();
          // Shared ownership keeps the call alive until the task answers it, after this handler
          // has returned; call must not be used below this line.
          auto owned = std::make_shared<CommandCall>(std::move(call));
          // press_keys sleeps first, and the pop-up can neither appear nor take keys while the
          // main loop is held up, so the work goes to a task. The page's promise settles with the
          // resulting bool.
          app.tasks().spawn([owned, keys] { owned->resolve(press_keys(keys)); });
        } else if (call.name() == "report") {
          // The report is copied out, as the call does not outlive the handler. Writing to the
          // test's local is sound because run_app returns before that local goes out of scope.
          report = *call.args().raw();
          call.resolve(nullptr);
          // A report is what ends the run with code 0, which the first check below depends on.
          app.request_exit(0);
        } else {
          // Returning false tells the caller that this handler does not know the command.
          return false;
        }
        return true;
      });
  EXPECT_EQ(code, 0) << "the page did not report before the watchdog";
  // Must come before the lookups below, because indexing a null Json with a key would quietly turn
  // it into an object.
  ASSERT_TRUE(report.is_object());
  // The page may send an error in place of results; the whole report is printed then, as the later
  // checks would say less about the cause.
  ASSERT_FALSE(report.contains("error")) << report.dump();
  EXPECT_EQ(report["pressed"], true);
  ASSERT_TRUE(report["events"].is_array()) << report.dump();
  // Exactly one event is required, so a choice that is reported twice fails as well as one that is
  // lost.
  ASSERT_EQ(report["events"].size(), 1U) << report.dump();
  EXPECT_EQ(report["events"][0]["id"], "second");
  // Resource ids are handed out at run time, so the event's id is compared with the one the page
  // noted when it made the item.
  EXPECT_EQ(report["events"][0]["rid"], report["second"]);
  EXPECT_EQ(report["accelerated"], true);
  // A missing list would read as null, whose size is 0, so this stops the test before the element
  // is indexed.
  ASSERT_EQ(report["accelerator_events"].size(), 1U) << report.dump();
  EXPECT_EQ(report["accelerator_events"][0]["id"], "third");
  EXPECT_EQ(report["accelerator_events"][0]["rid"], report["third"]);
}

}  // namespace
}  // namespace kavro::fw
