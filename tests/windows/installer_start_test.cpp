#include <gtest/gtest.h>

#include "installer_start.hpp"
#include "kavro/platform/process.hpp"
#include "standins.hpp"

namespace kavro::shell {
namespace {

using namespace std::chrono_literals;
using platform::testing::ScratchDir;
using platform::testing::StandIns;

// A Windows installer starts through `cmd /C start`, its path reaching `start` as one file
// name after an empty title, with no console window and its output discarded.
TEST(InstallerStartOnWindows, RunsCmdStartWithTheInstallersPath) {
  struct Case {
    std::string path;
    std::string line_end;
  };
  const Case cases[] = {
      {"C:\\Users\\Sara\\AppData\\Local\\Temp\\kavro-update\\Setup.exe",
       " /C start \"\" C:\\Users\\Sara\\AppData\\Local\\Temp\\kavro-update\\Setup.exe /S /UPDATE /R"},
      {"C:\\Users\\Sara Ahmadi\\AppData\\Local\\Temp\\kavro-update\\Kavro_1.2.MSI",
       " /C start \"\" \"C:\\Users\\Sara Ahmadi\\AppData\\Local\\Temp\\kavro-update\\Kavro_1.2.MSI\""
       " /S /UPDATE /R"},
  };
  ScratchDir dir;
  StandIns standins(dir.path());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto start = installer_start(cases[i].path);
    EXPECT_EQ(start.program, "cmd");
    ASSERT_TRUE(platform::start_detached(start.program, start.args, start.options));
    const auto runs = standins.wait_for_runs(i + 1, 10s);
    ASSERT_EQ(runs.size(), i + 1);
    EXPECT_TRUE(runs[i].line.ends_with(cases[i].line_end)) << runs[i].line;
    EXPECT_EQ(runs[i].args, (std::vector<std::string>{"/C", "start", "", cases[i].path, "/S",
                                                      "/UPDATE", "/R"}));
    EXPECT_EQ(runs[i].output, "char");  // the null device
  }
}

}  // namespace
}  // namespace kavro::shell
