#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "kavro/platform/process.hpp"
#include "standins.hpp"

namespace kavro::platform {
namespace {

using namespace std::chrono_literals;
using testing::ScratchDir;
using testing::StandIns;

TEST(RunCaptured, ArgumentsReachTheProgramUnchanged) {
  ScratchDir dir;
  StandIns standins(dir.path());
  // Each row is one command line to quote and split again. An empty argument vanishes unless it is
  // written as a quoted pair, and the last backslash of "C:\dir with space\" would escape the
  // closing quote unless doubled. No argument here may hold a line feed, because runs() reads the
  // record line by line.
  const std::vector<std::vector<std::string>> cases = {
      {"query", "HKCU\\Software\\kavro\\Kavro-tamsel", "/v", "Installer Language"},
      {""},
      {"a b", "\ttab", "end "},
      {"say \"hi\"", "\"", "\\\"", "a\\\\\"b"},
      {"C:\\dir with space\\", "trailing\\\\", "\\\\server\\share"},
      {"A&B", "x|y", "<in>", "^", "100%", "(x)", "!bang!"},
      {"\xd9\x81\xd8\xa7\xd8\xb1\xd8\xb3\xdb\x8c", "\xf0\x9f\x98\x80"},
  };
  for (const auto& args : cases) {
    auto run = run_captured("recorder", args, {.no_console_window = true});
    ASSERT_TRUE(run) << run.error();
  }
  const auto runs = standins.runs();
  // Fatal on a mismatch, because the loop below indexes runs by the position in cases.
  ASSERT_EQ(runs.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(runs[i].args, cases[i]) << runs[i].line;
}

TEST(RunCaptured, CapturesBothStreamsAndTheExitCode) {
  ScratchDir dir;
  StandIns standins(dir.path());
  // The non-zero code checks that a program which ran and reported failure still gives a result,
  // not an error.
  standins.answer("    Installer Language    REG_SZ    1065\r\n", "a warning\r\n", 3);
  auto run = run_captured("reg", {"query"}, {.no_console_window = true});
  ASSERT_TRUE(run) << run.error();
  EXPECT_EQ(run->out, "    Installer Language    REG_SZ    1065\r\n");
  EXPECT_EQ(run->err, "a warning\r\n");
  EXPECT_EQ(run->exit_code, 3);
}

TEST(RunCaptured, ALargeOutputOnBothStreamsDoesNotStall) {
  ScratchDir dir;
  StandIns standins(dir.path());
  // Must stay below 32768 characters, the size of the recorder's environment buffer; it treats a
  // longer value as empty. The recorder writes all of standard output before standard error, so a
  // parent that waited for the end of the error stream first could block both sides on a full
  // pipe.
  const std::string big(20000, 'x');
  standins.answer(big, big);
  auto run = run_captured("recorder", {});
  ASSERT_TRUE(run) << run.error();
  EXPECT_EQ(run->out.size(), big.size());
  EXPECT_EQ(run->err.size(), big.size());
}

TEST(RunCaptured, LooksOnPathOnlyNeverInTheCurrentFolder) {
  ScratchDir dir;
  StandIns standins(dir.path());
  const auto planted = dir.path() / "planted.exe";
  std::filesystem::copy_file(std::filesystem::path(KAVRO_STANDIN_DIR) / "recorder.exe", planted);
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto run = run_captured("planted", {});
  // Restored before any check: the current folder belongs to the whole process, and Windows does
  // not remove a folder that is some process's current one, so ScratchDir could not clean up.
  std::filesystem::current_path(old_cwd);
  EXPECT_FALSE(run);
  // An empty record shows that the planted copy never ran, not merely that the call reported an
  // error.
  EXPECT_TRUE(standins.runs().empty());
  // Named with its folder, the same program runs.
  EXPECT_TRUE(run_captured(planted.string(), {}));
}

TEST(RunCaptured, AProgramThatIsNowhereIsAnError) {
  auto run = run_captured("kavro-no-such-program", {});
  ASSERT_FALSE(run);
  EXPECT_FALSE(run.error().empty());
}

// The installer start: the empty argument must reach start as its window title and the
// path, blanks or operators in it, as one file name.
TEST(StartDetached, TheInstallerStartLineKeepsTitleAndPathApart) {
  ScratchDir dir;
  StandIns standins(dir.path());
  const std::vector<std::string> paths = {
      "C:\\Users\\Sara\\AppData\\Local\\Temp\\kavro-update\\Setup.exe",
      "C:\\Users\\Sara Ahmadi\\AppData\\Local\\Temp\\kavro-update\\Kavro_1.2.msi",
      "C:\\Users\\A&B\\AppData\\Local\\Temp\\kavro-update\\setup.exe",
  };
  // Expected tails of the raw command line; the program part before them is left out of the
  // comparison. The first path needs no quotes, the second is quoted for its blank, and the third
  // for its "&", which cmd would otherwise take as the end of one command and the start of
  // another.
  const std::vector<std::string> lines = {
      " /C start \"\" C:\\Users\\Sara\\AppData\\Local\\Temp\\kavro-update\\Setup.exe /S /UPDATE /R",
      " /C start \"\" \"C:\\Users\\Sara Ahmadi\\AppData\\Local\\Temp\\kavro-update\\Kavro_1.2.msi\""
      " /S /UPDATE /R",
      " /C start \"\" \"C:\\Users\\A&B\\AppData\\Local\\Temp\\kavro-update\\setup.exe\" /S /UPDATE /R",
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const auto& path = paths[i];
    auto started = start_detached("cmd", {"/C", "start", "", path, "/S", "/UPDATE", "/R"},
                                  {.no_console_window = true, .discard_output = true});
    ASSERT_TRUE(started) << started.error();
    // One at a time, so the records come in order.
    standins.wait_for_runs(i + 1, 10s);
  }
  const auto runs = standins.runs();
  ASSERT_EQ(runs.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_TRUE(runs[i].line.ends_with(lines[i])) << runs[i].line;
    EXPECT_EQ(runs[i].output, "char");
    EXPECT_EQ(runs[i].args,
              (std::vector<std::string>{"/C", "start", "", paths[i], "/S", "/UPDATE", "/R"}));
  }
}

TEST(StartDetached, DiscardedOutputGoesToTheNullDevice) {
  ScratchDir dir;
  StandIns standins(dir.path());
  standins.answer("lost");
  ASSERT_TRUE(start_detached("recorder", {}, {.discard_output = true}));
  // The child runs on its own after the start, so its record has to be polled for.
  auto runs = standins.wait_for_runs(1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].output, "char");
  EXPECT_TRUE(run_captured("recorder", {}));
  // Record 0 is the detached run and record 1 the captured one. Seeing "pipe" here shows that
  // "char" above came from the discard option and not from the recorder's surroundings.
  EXPECT_EQ(standins.runs().at(1).output, "pipe");
}

TEST(RunWaited, GivesTheExitCode) {
  ScratchDir dir;
  StandIns standins(dir.path());
  for (int code : {0, 7, 255}) {
    // Set anew before each start, since the child reads its exit code from the environment it
    // inherits.
    standins.answer("", "", code);
    auto waited = run_waited("recorder", {"x y"}, {.discard_output = true});
    ASSERT_TRUE(waited) << waited.error();
    EXPECT_EQ(*waited, code);
  }
  EXPECT_EQ(standins.runs().size(), 3u);
  // A program that cannot be started gives an error, which stays distinct from every exit code.
  EXPECT_FALSE(run_waited("kavro-no-such-program", {}));
}

TEST(StartDetached, AProgramThatIsNowhereIsAnError) {
  auto started = start_detached("kavro-no-such-program", {});
  ASSERT_FALSE(started);
  EXPECT_FALSE(started.error().empty());
}

TEST(ProcessFacts, IdAndProgramPath) {
  EXPECT_EQ(current_process_id(), static_cast<std::int64_t>(GetCurrentProcessId()));
  auto self = current_executable();
  ASSERT_TRUE(self) << self.error();
  // Tied to the name of the test executable; renaming that target means changing this text too.
  EXPECT_EQ(self->filename(), "platform_windows_tests.exe");
  EXPECT_TRUE(std::filesystem::exists(*self));
}

}  // namespace
}  // namespace kavro::platform
