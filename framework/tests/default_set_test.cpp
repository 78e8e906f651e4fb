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

}  // namespace
}  // namespace kavro::fw
