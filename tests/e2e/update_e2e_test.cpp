// The self-update commands as the panel page uses them, with the installer started through
// recording stand-ins and the program's exit timed.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "e2e_files.hpp"
#include "shell_run.hpp"

namespace kavro::e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json ok(json value) { return json{{"ok", std::move(value)}}; }
json err(const std::string& text) { return json{{"err", text}}; }

// Page helpers: call a command, and collect the progress events as their JSON text.
const char* kHelpers = R"(
  const S = window.__SHELL__;
  const call = (cmd, args) => outcome(S.invoke(cmd, args));
  const events = [];
  await S.listen('kavro://update-progress', p => events.push(JSON.stringify(p)));
  async function eventsAtLeast(n) {
    for (let i = 0; i < 250 && events.length < n; ++i) await new Promise(r => setTimeout(r, 20));
    return events.slice();
  }
)";

// One run of the shell whose temporary folder is `tmp`; the page on the panel address runs
// `body` after the helpers and reports what it saw.
struct UpdateRun {
  // Members are destroyed in reverse order, so run goes first and both folder objects outlive the
  // shell that uses them.
  ScratchFolder tmp;
  ScratchFolder bin;
  ShellRun run;

  // Open to every user with the sticky bit, as the system's temporary folder is.
  UpdateRun() { fs::permissions(tmp.path(), static_cast<fs::perms>(01777)); }

  // The page is registered before the start because the shell asks for it straight away. The body
  // shares one script with the helpers, so it can use call, events and eventsAtLeast and must not
  // declare those names again. With bin at the front of PATH, a script placed there is found
  // before a system program of the same name.
  void start(const std::string& body) {
    run.page("/app/tamsel", test_page(std::string(kHelpers) + body));
    run.start({}, {{"TMPDIR", tmp.path().string()},
                   {"PATH", bin.path().string() + ":" + std::getenv("PATH")}});
  }
  // The page's next report; an empty object (and a failure) when none came.
  json report() {
    auto seen = run.next_report();
    if (!seen) ADD_FAILURE() << "the page never reported";
    return seen.value_or(json::object());
  }
  fs::path folder() const { return tmp.path() / "kavro-update"; }
  std::string file(const char* name) const { return (folder() / name).string(); }
};

// The good chunks carry one byte apiece and the replies give the running total 1, 2, 3. They also
// show how lenient the decoding is: 'Qg' has no padding, and the last one has a line break inside
// and one '=' too few. A bad chunk and an install at 2 of 3 bytes are refused without ending the
// download.
TEST(Update, APageHandsOverAnInstallerAndHearsItsProgress) {
  UpdateRun u;
  u.start(R"(
    const r = {};
    r.begin = await call('kavro_update_begin', {filename: 'up/Kavro Setup (1).deb', total: 3});
    r.one = await call('kavro_update_chunk', {data: 'QQ=='});
    r.bad = await call('kavro_update_chunk', {data: 'QQ-'});
    r.two = await call('kavro_update_chunk', {data: 'Qg'});
    r.early = await call('kavro_update_install');
    r.three = await call('kavro_update_chunk', {data: 'Q\nw='});
    r.events = await eventsAtLeast(3);
    await report(r);
  )");
  const json r = u.report();
  // The folder part, the space and the parentheses are dropped from the name that the page sent.
  EXPECT_EQ(r["begin"], ok(u.file("KavroSetup1.deb")));
  EXPECT_EQ(r["one"], ok(1));
  EXPECT_EQ(r["bad"], err("bad base64"));
  EXPECT_EQ(r["two"], ok(2));
  EXPECT_EQ(r["early"], err("size mismatch"));
  EXPECT_EQ(r["three"], ok(3));
  // Four chunks were sent, but the refused one raises no event. Percentages are rounded, not cut:
  // 2 of 3 is 66.7 and gives 67. The events are compared as text, so the order of the keys counts
  // too.
  EXPECT_EQ(r["events"], json::array({R"({"received":1,"total":3,"percent":33})",
                                      R"({"received":2,"total":3,"percent":67})",
                                      R"({"received":3,"total":3,"percent":100})"}));
  EXPECT_EQ(read_text(u.file("KavroSetup1.deb")), "ABC");
  EXPECT_EQ(fs::status(u.folder()).permissions(), fs::perms::owner_all);
}

// Five refused begins are followed by a chunk that still finds no download. After the good begin,
// a refused install and a refused chunk leave the count at zero, so 'QUI=' brings it to 2.
TEST(Update, RefusalsChangeNothing) {
  UpdateRun u;
  u.start(R"(
    const r = {};
    r.chunkFirst = await call('kavro_update_chunk', {data: 'QQ=='});
    r.badFirst = await call('kavro_update_chunk', {data: '-'});
    r.installFirst = await call('kavro_update_install');
    r.zip = await call('kavro_update_begin', {filename: 'kavro.zip'});
    r.dots = await call('kavro_update_begin', {filename: '...'});
    r.negative = await call('kavro_update_begin', {filename: 'k.deb', total: -1});
    r.fraction = await call('kavro_update_begin', {filename: 'k.deb', total: 2.5});
    r.noName = await call('kavro_update_begin', {});
    r.stillNone = await call('kavro_update_chunk', {data: 'QQ=='});
    r.begin = await call('kavro_update_begin', {filename: 'k.deb', total: null});
    r.installEmpty = await call('kavro_update_install');
    r.noData = await call('kavro_update_chunk', {data: 7});
    r.letter = await call('kavro_update_chunk', {data: 'Q'});
    r.two = await call('kavro_update_chunk', {data: 'QUI='});
    r.again = await call('kavro_update_begin', {filename: 'k.deb', total: 0});
    r.afterAgain = await call('kavro_update_chunk', {data: 'Qw=='});
    r.events = await eventsAtLeast(3);
    await report(r);
  )");
  const json r = u.report();
  EXPECT_EQ(r["chunkFirst"], err("no download in progress"));
  // The data is decoded before the download is looked up, so bad text is reported as such even
  // when no download is open.
  EXPECT_EQ(r["badFirst"], err("bad base64"));
  EXPECT_EQ(r["installFirst"], err("no download in progress"));
  EXPECT_EQ(r["zip"], err("unsupported installer kind"));
  EXPECT_EQ(r["dots"], err("bad installer name"));
  for (const char* key : {"negative", "fraction", "noName", "noData"}) {
    ASSERT_TRUE(r[key].contains("err")) << key;
    EXPECT_NE(r[key]["err"].get<std::string>().find("invalid args"), std::string::npos) << key << r[key];
  }
  EXPECT_EQ(r["stillNone"], err("no download in progress"));
  EXPECT_EQ(r["begin"], ok(u.file("k.deb")));
  EXPECT_EQ(r["installEmpty"], err("incomplete download"));
  // A lone base64 letter holds 6 bits, less than a byte, so it is accepted as zero bytes and still
  // raises an event.
  EXPECT_EQ(r["letter"], ok(0));
  EXPECT_EQ(r["two"], ok(2));
  EXPECT_EQ(r["afterAgain"], ok(1)) << "a second begin starts the count afresh";
  // A total of null or 0 is passed on as 0 with percent -1. The events belong to 'Q', 'QUI=' and
  // 'Qw=='; the last one counts from zero again because of the second begin.
  EXPECT_EQ(r["events"], json::array({R"({"received":0,"total":0,"percent":-1})",
                                      R"({"received":2,"total":0,"percent":-1})",
                                      R"({"received":1,"total":0,"percent":-1})"}));
  EXPECT_EQ(read_text(u.file("k.deb")), "C") << "the second begin emptied the file";
}

// Test and page take turns: the page reports that begin is done, the test deletes the file and
// publishes /deleted, and the page, which asks for that address up to 500 times at 20 ms
// intervals, then sends its chunk.
TEST(Update, AFileDeletedBetweenBeginAndChunkIsNotMadeAgain) {
  UpdateRun u;
  u.start(R"(
    const r = {};
    r.begin = await call('kavro_update_begin', {filename: 'gone.AppImage'});
    await report({begun: true});
    for (let i = 0; i < 500; ++i) {
      if ((await fetch('/deleted')).ok) break;
      await new Promise(resolve => setTimeout(resolve, 20));
    }
    r.chunk = await call('kavro_update_chunk', {data: 'QUJD'});
    r.install = await call('kavro_update_install');
    await report(r);
  )");
  ASSERT_TRUE(u.run.next_report());
  ASSERT_TRUE(fs::remove(u.file("gone.AppImage")));
  // Must come after the removal, since this lets the page go on; published earlier, the chunk
  // could still find the file.
  u.run.page("/deleted", "yes");
  auto seen = u.run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["chunk"], err("No such file or directory"));
  EXPECT_EQ((*seen)["install"], err("incomplete download"));
  EXPECT_FALSE(fs::exists(u.file("gone.AppImage")));
}

// The stand-in notes its arguments, where its output goes and which files it holds open.
const char* kRecorder = R"(out="$RECORD"
streams=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)
fds=$(ls -l /proc/$$/fd/)
printf '%s\n' "$0" "$@" > "$out.args"
printf '%s\n' "$streams" > "$out.streams"
printf '%s\n' "$fds" > "$out.fds"
)";

// No descriptor that the stand-in holds can write to the download folder. (An AppImage
// stand-in is a script, which its interpreter opens for reading.)
void expect_no_writable_handle(const std::string& fds) {
  std::istringstream lines(fds);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("kavro-update") == std::string::npos) continue;
    EXPECT_EQ(line.rfind("lr-x", 0), 0u) << "inherited: " << line;
  }
}

// Installs what the page sent and reports the reply; the program must end by itself with
// 0 about 900 ms later.
void expect_install_then_exit(UpdateRun& u, const std::string& begin_args, const std::string& data,
                              const std::string& file) {
  // begin_args is pasted in as a JavaScript object and data between single quotes, so neither may
  // break the syntax around it. A failed ASSERT leaves just this function, and the calling test
  // carries on with its own checks.
  u.start("const r = {};\n"
          "r.begin = await call('kavro_update_begin', " + begin_args + ");\n"
          "r.chunk = await call('kavro_update_chunk', {data: '" + data + "'});\n"
          "r.install = await call('kavro_update_install');\n"
          "await report(r);\n");
  auto seen = u.run.next_report();
  const auto replied = std::chrono::steady_clock::now();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["install"], ok(file));
  auto code = u.run.wait_exit(std::chrono::seconds(5));
  const auto waited = std::chrono::steady_clock::now() - replied;
  EXPECT_EQ(code, 0);
  // The report reaches the test a little after the reply, so a little less than 900 ms.
  EXPECT_GT(waited, std::chrono::milliseconds(500));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

// Keeps the bits not yet written at the low end of buffer. For "A" (01000001) the loop emits
// 010000, which is 'Q', and keeps 2 bits; these are shifted up by 4 to 010000, again 'Q', and two
// '=' complete the group: "QQ==". Empty text gives an empty string.
std::string base64_of(const std::string& text) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    // The cast keeps a byte of 0x80 or above from being sign-extended over the bits already held.
    // Older bits may run off the top of buffer, as at most 12 are still needed.
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += alphabet[(buffer >> bits) & 63];
    }
  }
  if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
  while (out.size() % 4) out += '=';
  return out;
}

TEST(Update, ADebianPackageGoesToXdgOpenAndTheProgramEnds) {
  UpdateRun u;
  const auto record = u.bin.path() / "xdg-open";
  write_script(u.bin.path() / "xdg-open", "RECORD=" + record.string() + "\n" + kRecorder);
  expect_install_then_exit(u, "{filename: 'kavro-tamsel_1.0.1_amd64.deb', total: 3}", "QUJD",
                           u.file("kavro-tamsel_1.0.1_amd64.deb"));
  EXPECT_EQ(read_text(record.string() + ".args"),
            (u.bin.path() / "xdg-open").string() + "\n" + u.file("kavro-tamsel_1.0.1_amd64.deb") + "\n");
  EXPECT_EQ(read_text(record.string() + ".streams"), "/dev/null\n/dev/null\n");
  EXPECT_EQ(read_text(record.string() + ".fds").find("kavro-update"), std::string::npos)
      << "the stand-in holds a handle of the installer";
  expect_no_writable_handle(read_text(record.string() + ".fds"));
}

TEST(Update, AnAppImageIsMadeRunnableAndStartedItself) {
  UpdateRun u;
  const auto record = u.tmp.path() / "appimage";
  // The installer is itself a recording script, sent whole as base64. The record path is written
  // into it because it is started without arguments.
  const std::string image = "#!/bin/sh\nRECORD=" + record.string() + "\n" + kRecorder;
  expect_install_then_exit(u, "{filename: 'Kavro.AppImage'}", base64_of(image), u.file("Kavro.AppImage"));
  EXPECT_EQ(read_text(record.string() + ".args"), u.file("Kavro.AppImage") + "\n");
  EXPECT_EQ(read_text(record.string() + ".streams"), "/dev/null\n/dev/null\n");
  expect_no_writable_handle(read_text(record.string() + ".fds"));
  EXPECT_TRUE((fs::status(u.file("Kavro.AppImage")).permissions() & fs::perms::owner_exec) != fs::perms::none);
}

// Needs the right to mount file systems. The mount has to come before the shell starts, as it
// covers whatever the folder held, and its mode option repeats the 01777 that the constructor had
// set on the folder now hidden.
TEST(Update, AStartThatFailsSaysWhyAndTheProgramStays) {
  UpdateRun u;
  // A folder mounted without execute rights, as /tmp often is.
  ASSERT_EQ(::mount("tmpfs", u.tmp.path().c_str(), "tmpfs", MS_NOEXEC, "mode=1777"), 0);
  u.start(R"(
    const r = {};
    r.begin = await call('kavro_update_begin', {filename: 'Kavro.AppImage'});
    r.chunk = await call('kavro_update_chunk', {data: 'IyEvYmluL3NoCg=='});
    r.install = await call('kavro_update_install');
    r.deb = await call('kavro_update_begin', {filename: 'k.deb'});
    r.debChunk = await call('kavro_update_chunk', {data: 'QQ=='});
    r.noXdgOpen = await call('kavro_update_install');
    await report(r);
  )");
  auto seen = u.run.next_report();
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["install"], err("Failed to start installer: Permission denied (the folder " +
                                    u.folder().string() +
                                    " is on a file system mounted without execute rights)"));
  // bin holds no xdg-open in this test, so the result relies on the rest of PATH having none
  // either. Getting this far also shows that a new download can begin after a failed start.
  EXPECT_EQ((*seen)["noXdgOpen"], err("Failed to start installer: No such file or directory"));
  // 1500 ms is well past the delay of about 900 ms after which a successful install ends the
  // program.
  EXPECT_FALSE(u.run.wait_exit(std::chrono::milliseconds(1500))) << "a failed start schedules no exit";
  ::umount2(u.tmp.path().c_str(), MNT_DETACH);
}

// The folder is planted before the shell starts, so begin meets something it did not create.
// Changing the owner takes root rights.
TEST(Update, TheDownloadFolderIsRefusedWhenOthersControlIt) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get both paths as arguments. It
    // returns void because the ASSERT macros need that.
    void (*plant)(const fs::path& folder, const fs::path& elsewhere);
    const char* problem;
  };
  const Case cases[] = {
      {"foreign", [](const fs::path& f, const fs::path&) {
         fs::create_directory(f);
         ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
       }, " belongs to another user"},
      {"open", [](const fs::path& f, const fs::path&) {
         fs::create_directory(f);
         ASSERT_EQ(::chmod(f.c_str(), 0777), 0);
       }, " is open to other users"},
      {"link", [](const fs::path& f, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         fs::create_directory_symlink(elsewhere, f);
       }, " is a link"},
  };
  for (const auto& c : cases) {
    UpdateRun u;
    const auto elsewhere = u.tmp.path() / "elsewhere";
    c.plant(u.folder(), elsewhere);
    u.start(R"(
      const r = {};
      r.begin = await call('kavro_update_begin', {filename: 'k.deb'});
      r.chunk = await call('kavro_update_chunk', {data: 'QQ=='});
      await report(r);
    )");
    auto seen = u.run.next_report();
    ASSERT_TRUE(seen) << c.what;
    EXPECT_EQ((*seen)["begin"], err("the update folder " + u.folder().string() + c.problem)) << c.what;
    // A refused begin must not leave a download behind that a chunk could write to.
    EXPECT_EQ((*seen)["chunk"], err("no download in progress")) << c.what;
    EXPECT_FALSE(fs::exists(u.folder() / "k.deb")) << c.what;
    // Asked by its real path, to catch a file written through the link. In the other cases this
    // folder was not made, so the answer is false anyway.
    EXPECT_FALSE(fs::exists(elsewhere / "k.deb")) << c.what;
  }
}

}  // namespace
}  // namespace kavro::e2e
