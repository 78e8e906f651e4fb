#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base64_decode.hpp"
#include "installer_name.hpp"
#include "installer_start.hpp"
#include "update_progress.hpp"

namespace kavro::shell {
namespace {

std::optional<std::string> decode(std::string_view text) {
  std::vector<std::uint8_t> out(base64_decoded_bound(text.size()));
  auto size = decode_base64_lenient(text, out);
  if (!size) return std::nullopt;
  EXPECT_LE(*size, out.size());
  return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*size));
}

TEST(Base64, DecodesLenientlyByTheRules) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"QUJD", "ABC"},
      {"QUJD\nREVG", "ABCDEF"},                 // two groups, a line feed between
      {" Q U\tJ\rD\n", "ABC"},                  // every skipped blank
      {"QQ==QUJD", "A"},                        // all after the first "=" is ignored
      {"QQ=", "A"}, {"QQ", "A"},                // padding is not counted
      {"QUI", "AB"},
      {"Q", ""},                                // a single letter gives nothing
      {"=garbage-_\x80", ""},
      {"QQ-", std::nullopt},                    // outside the alphabet
      {"QQ_", std::nullopt},
      {"QQ\v", std::nullopt}, {"QQ\f", std::nullopt},
      {"QQ\xc3\xa9", std::nullopt},
      {"QR==", "A"},                            // non-zero trailing bits are dropped
      {"+/+/", "\xfb\xff\xbf"},
      {"AAECAwQFBgcICQoL", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12)},
      {"AAECAwQFBgc\nICQoL", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12)},
      {"AAECAwQFBgcICQo-", std::nullopt},       // a bad byte after a clean run
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

TEST(InstallerName, IsCleanedAndItsKindChecked) {
  struct Case {
    std::string filename;
    std::string result;  // the name, or the error text
  };
  const Case cases[] = {
      {"downloads/new (2) Setup.EXE", "new2Setup.EXE"},
      {"C:\\Users\\me\\Kavro Setup.exe", "KavroSetup.exe"},
      {"..kavro.msi..", "kavro.msi"},
      {"kavro-tamsel_1.0.1.AppImage", "kavro-tamsel_1.0.1.AppImage"},
      {"kavro.deb", "kavro.deb"},
      {"k\xc3\xa4vro\xd8\xaa.deb", "kvro.deb"},
      {"kavro.zip", "unsupported installer kind"},
      {"kavro.deb.sig", "unsupported installer kind"},
      {"dir/", "bad installer name"},
      {"/", "bad installer name"},
      {"....", "bad installer name"},
      {"", "bad installer name"},
      {std::string(124, 'a') + ".deb", std::string(124, 'a') + ".deb"},
      {std::string(125, 'a') + ".deb", "bad installer name"},
  };
  for (const auto& c : cases) {
    auto name = installer_file_name(c.filename);
    EXPECT_EQ(name ? *name : name.error(), c.result) << c.filename;
  }
}

TEST(UpdateProgress, PercentRoundsHalfAwayFromZeroAndStopsAt100) {
  struct Case {
    std::uint64_t received, total;
    std::int32_t percent;
  };
  const Case cases[] = {
      {1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 200, 1}, {0, 200, 0}, {5, 3, 100},
      {7, 0, -1}, {0, 0, -1}, {UINT64_MAX, UINT64_MAX, 100}, {1, UINT64_MAX, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(update_percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
  }
}

TEST(UpdateProgress, PayloadKeepsItsKeyOrder) {
  EXPECT_EQ(update_progress_json(update_progress(1, 3)), R"({"received":1,"total":3,"percent":33})");
  EXPECT_EQ(update_progress_json(update_progress(18446744073709551615u, 0)),
            R"({"received":18446744073709551615,"total":0,"percent":-1})");
}

TEST(InstallerStart, IsChosenByTheFileNamesEnding) {
  const auto exe = installer_start("/tmp/kavro-update/Setup.EXE");
  EXPECT_EQ(exe.program, "cmd");
  EXPECT_EQ(exe.args, (std::vector<std::string>{"/C", "start", "", "/tmp/kavro-update/Setup.EXE", "/S",
                                                "/UPDATE", "/R"}));
  EXPECT_TRUE(exe.options.no_console_window);
  EXPECT_EQ(installer_start("/t/k.Msi").program, "cmd");

  const auto image = installer_start("/tmp/kavro-update/Kavro.AppImage");
  EXPECT_EQ(image.program, "/tmp/kavro-update/Kavro.AppImage");
  EXPECT_TRUE(image.args.empty());
  EXPECT_TRUE(image.needs_execute_bit);

  const auto deb = installer_start("/tmp/kavro-update/kavro.deb");
  EXPECT_EQ(deb.program, "xdg-open");
  EXPECT_EQ(deb.args, std::vector<std::string>{"/tmp/kavro-update/kavro.deb"});
  EXPECT_FALSE(deb.needs_execute_bit);
  for (const auto& start : {exe, image, deb}) EXPECT_TRUE(start.options.discard_output);
}

}  // namespace
}  // namespace kavro::shell
