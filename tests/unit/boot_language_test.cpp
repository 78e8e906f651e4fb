/*
 * Checks how the boot language follows from the installer's registry value: parsing the output of
 * `reg`, mapping the number to a language, listing the keys to try, and read_boot_language(),
 * which joins these steps. The lookup tests place a shell script called reg first on PATH to see
 * the arguments and control the reply. PATH belongs to the whole process, so each of them restores
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "boot_language.hpp"
#include "identity.hpp"
#include "kavro/platform/files.hpp"

namespace kavro::shell {
namespace {

// A text as `reg` might print it and the number expected from it, or nullopt when it must be
// refused.
struct RegCase {
  const char* output;
  std::optional<std::uint32_t> number;
};

TEST(RegOutput, TakesTheLastWordAsAnUnsigned32BitDecimal) {
  const std::string listing =
      "\r\nHKEY_CURRENT_USER\\Software\\kavro\\Kavro-tamsel\r\n"
      "    Installer Language    REG_SZ    1065\r\n\r\n";
  // 4294967295 is the largest 32-bit value; one more must be refused and not wrap round to 0.
  const RegCase cases[] = {
      {listing.c_str(), 1065},
      {"1033", 1033},
      {"+2057\n", 2057},
      {"a b\t\xc2\xa0 1025 \xe2\x80\x83", 1025},  // no-break and em spaces are white space
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"0x429", std::nullopt},
      {"-1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"++5", std::nullopt},
      {"12a", std::nullopt},
      {"\xff\xfe", std::nullopt},
      {"", std::nullopt},
      {" \r\n ", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // an Arabic-Indic digit is no ASCII digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_reg_language(c.output), c.number) << '"' << c.output << '"';
  }
}

TEST(BootLanguage, MapsThePrimaryLanguage) {
  EXPECT_EQ(boot_language_for(1065), "fa");
  EXPECT_EQ(boot_language_for(1033), "en");
  EXPECT_EQ(boot_language_for(1025), "ar");
  // 2057 is 0x809 and 1033 is 0x409: both have 9 in the low 10 bits, so both give "en".
  EXPECT_EQ(boot_language_for(2057), "en");
  EXPECT_EQ(boot_language_for(0x0429), "fa");
  EXPECT_EQ(boot_language_for(0x0829 | 0x10000), "fa");  // only the low 10 bits count
  // 1036 is 0x40C, whose low bits 0x0C have no language here, so the answer is empty and not a
  // default.
  EXPECT_EQ(boot_language_for(1036), "");
  EXPECT_EQ(boot_language_for(0), "");
}

TEST(RegistryCandidates, PublisherFirstThenTheIdentifiersSecondWord) {
  Identity id;
  id.identifier = "io.kavro.desktop.tamsel";
  EXPECT_EQ(registry_candidates(id), std::vector<std::string>{"kavro"});
  id.publisher = "Maker";
  EXPECT_EQ(registry_candidates(id), (std::vector<std::string>{"Maker", "kavro"}));
  id.publisher.reset();
  // The word between two adjacent dots is empty but still counts as a candidate, whereas an
  // identifier with no dot yields none.
  id.identifier = "io..x";
  EXPECT_EQ(registry_candidates(id), std::vector<std::string>{""});
  id.identifier = "nodots";
  EXPECT_TRUE(registry_candidates(id).empty());
  EXPECT_EQ(registry_candidates(identity()), std::vector<std::string>{"kavro"});
}

// A stand-in `reg` first on PATH: it records its arguments and prints what the test says.
class StandInReg : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name keep tests that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("kavro-reg-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Copied into a string because the setenv() that follows may invalidate the pointer from
    // getenv().
    old_path_ = std::getenv("PATH");
    ::setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  // Writes a script that appends each argument on a line of its own to `calls` and then runs
  // `body`, whose output and exit status become those of `reg`. Appending keeps the arguments of
  // successive queries in order.
  void install_reg(const std::string& body) {
    auto path = dir_ / "reg";
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                        << (dir_ / "calls").string() << "'; done\n"
                        << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string calls() const { return platform::read_file(dir_ / "calls").value_or(""); }
  std::filesystem::path dir_;
  std::string old_path_;
};

TEST_F(StandInReg, QueriesTheInstallerLanguageOfTheProductKey) {
  install_reg("printf '    Installer Language    REG_SZ    1065\\r\\n'");
  EXPECT_EQ(read_boot_language(identity()), "fa");
  // Comparing the whole record also shows that there was just one query and that the value name,
  // despite its space, arrived as one argument.
  EXPECT_EQ(calls(), "query\nHKCU\\Software\\kavro\\Kavro-tamsel\n/v\nInstaller Language\n");
}

TEST_F(StandInReg, ANumberEndsTheSearchEvenWithoutALanguage) {
  // 1036 parses as a number but maps to no language. The record must then hold the Maker key
  // alone, with no query for the second candidate.
  install_reg("printf '1036\\n'");
  Identity id = identity();
  id.publisher = "Maker";
  EXPECT_EQ(read_boot_language(id), "");
  EXPECT_EQ(calls(), "query\nHKCU\\Software\\Maker\\Kavro-tamsel\n/v\nInstaller Language\n");
}

TEST_F(StandInReg, NoNumberTriesTheNextCandidateAndTheExitStatusIsIgnored) {
  // $2 is the key path. The Maker query prints only to standard error, so it yields no number; the
  // next one prints 1025 and also exits with 1, yet its number must count.
  install_reg(
      "case \"$2\" in *Maker*) echo 'ERROR: not found' >&2; exit 1;; esac\n"
      "printf 'REG_SZ 1025'; exit 1");
  Identity id = identity();
  id.publisher = "Maker";
  EXPECT_EQ(read_boot_language(id), "ar");
  EXPECT_NE(calls().find("HKCU\\Software\\kavro\\Kavro-tamsel"), std::string::npos);
}

TEST_F(StandInReg, HexadecimalOrMissingValueGivesNoLanguage) {
  // 0x429 equals 1065, but the parser takes decimal digits only.
  install_reg("printf 'Installer Language REG_DWORD 0x429\\n'");
  EXPECT_EQ(read_boot_language(identity()), "");
}

TEST(BootLanguageWithoutReg, AProgramThatCannotStartGivesNoLanguage) {
  // The fixture is not used here, so the test saves and restores PATH itself.
  const std::string old_path = std::getenv("PATH");
  ::setenv("PATH", "/nonexistent-kavro-path", 1);
  EXPECT_EQ(read_boot_language(identity()), "");
  ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace kavro::shell
