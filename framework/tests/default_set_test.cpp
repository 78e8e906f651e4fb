// Every command of the framework's default page permission set has its facility: called
// from a real page with no arguments, none is refused for want of one, except the tray's.
#include "call_table.hpp"
#include "kavro/fw/acl.hpp"

namespace kavro::fw {
namespace {

// The commands that the groups' default sets allow, read from the manifests themselves.
std::vector<std::string> default_set_commands() {
  std::vector<std::string> commands;
  for (std::string_view text : framework_manifests()) {
    Json manifest = Json::parse(text);
    if (!manifest.contains("permissions")) continue;
    for (const auto& member : manifest["default"]["permissions"]) {
      for (const auto& permission : manifest["permissions"]) {
        if (permission["identifier"] != member) continue;
        for (const auto& command : permission["allow"]) commands.push_back(command.get<std::string>());
      }
    }
  }
  return commands;
}

TEST(DefaultSet, EveryGrantedFrameworkCommandButTheTraysHasItsFacility) {
  const auto commands = default_set_commands();
  ASSERT_EQ(commands.size(), 92U);
  std::vector<testing::PageCall> calls;
  for (const auto& command : commands) calls.push_back({command, Json::object(), Json()});
  Json replies = testing::run_page_calls(calls);
  ASSERT_EQ(replies.size(), commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string& command = commands[i];
    std::string group = command.substr(0, command.find('.'));
    const Json& reply = replies[i];
    if (group == "tray") {
      EXPECT_EQ(reply, testing::err("plugin tray not found")) << command;
    } else {
      bool no_facility = !reply.value("ok", true) && reply["error"].get<std::string>().starts_with("plugin ");
      EXPECT_FALSE(no_facility) << command << ": " << reply.dump();
    }
  }
}

// Every granted command with every argument it may read of the wrong type or out of range,
// and with arguments that are no object at all: each answers with a value or an error
// text, and the program goes on answering.
TEST(DefaultSet, ArgumentsOfEveryWrongKindAreAnsweredAndCrashNothing) {
  const char* keys[] = {"accelerator", "bytes", "checked", "directory", "enabled", "event", "ext",
                        "handler", "height", "icon", "id", "item", "items", "kind", "label", "path",
                        "paths", "payload", "position", "rgba", "rid", "target", "text", "theme",
                        "width", "x", "y"};
  const std::vector<Json> values = {"x", -1, 1e300, 18446744073709551615.0, Json::object(),
                                    Json::array({Json::object(), -1}), nullptr, true,
                                    std::string(100000, '\x7f')};
  std::vector<Json> argument_sets = {Json::array({1, 2}), "text", 5};
  for (const auto& value : values) {
    Json args = Json::object();
    for (const char* key : keys) args[key] = value;
    argument_sets.push_back(std::move(args));
  }
  std::vector<testing::PageCall> calls;
  for (const auto& command : default_set_commands()) {
    for (const auto& args : argument_sets) calls.push_back({command, args, Json()});
  }
  calls.push_back({"still_here", Json::object(), Json()});
  Json replies = testing::run_page_calls(calls, [](CommandCall& call) {
    if (call.name() != "still_here") return false;
    call.resolve("yes");
    return true;
  });
  ASSERT_EQ(replies.size(), calls.size());
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    const Json& reply = replies[i];
    const bool answered = reply.value("ok", false) ? reply.contains("value")
                                                   : reply.contains("error") && reply["error"].is_string() &&
                                                         !reply["error"].get<std::string>().empty();
    EXPECT_TRUE(answered) << calls[i].cmd << " " << calls[i].args.dump().substr(0, 200) << ": "
                          << reply.dump().substr(0, 300);
  }
  EXPECT_EQ(replies.back(), testing::ok("yes"));
}

}  // namespace
}  // namespace kavro::fw
