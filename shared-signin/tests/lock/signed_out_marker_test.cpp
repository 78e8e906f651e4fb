/*
 * Checks reading and writing of the "signed-out-at" marker on real files in temporary folders. The
 * reader has no separate error result: a missing, malformed or unreadable marker gives 0, the same
 * as a stored 0. The writer reports success as a bool, and what it stores must read back
 * unchanged, even while another thread is reading.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "kavro/signin/signed_out_marker.hpp"
#include "marker/write_signed_out_at.hpp"
#include "temp_folder.hpp"

namespace kavro::signin {
namespace {

using testing::TempFolder;

struct MarkerCase {
  const char* label;
  std::optional<std::string> content;  // nullopt: no file
  std::int64_t value;
};

class SignedOutMarkerReading : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(SignedOutMarkerReading, GivesTheNumberOrZero) {
  TempFolder dir;
  if (GetParam().content) {
    ASSERT_TRUE(testing::write_text(dir.path() / "signed-out-at", *GetParam().content));
  }
  EXPECT_EQ(read_signed_out_at(dir.path()), GetParam().value);
}

// White space around the number is dropped, the no-break space included, but the rest must be one
// optional sign and ASCII digits. A bad tail voids the whole text: "123abc" gives 0, not 123.
// Values outside the 64-bit range also give 0 and are not clamped to the nearest limit. The
// oversized case would give 5 if its 1,048,576 leading spaces were trimmed like those of "  +5",
// so its 0 shows that size alone rules a file out.
INSTANTIATE_TEST_SUITE_P(
    Contents, SignedOutMarkerReading,
    ::testing::Values(
        MarkerCase{"thirteen_digits", "1767052800123\n", 1767052800123},
        MarkerCase{"plus_with_white_space", "  +5 \r\n", 5}, MarkerCase{"minus", "-5", -5},
        MarkerCase{"no_break_space_around", "\u00a042\u00a0", 42},
        MarkerCase{"largest", "9223372036854775807\n", std::numeric_limits<std::int64_t>::max()},
        MarkerCase{"lowest", "-9223372036854775808\n", std::numeric_limits<std::int64_t>::min()},
        MarkerCase{"leading_zeros", "007", 7}, MarkerCase{"empty", "", 0},
        MarkerCase{"only_white_space", " \n", 0}, MarkerCase{"digits_then_letters", "123abc", 0},
        MarkerCase{"one_past_largest", "9223372036854775808", 0},
        MarkerCase{"one_below_lowest", "-9223372036854775809", 0},
        MarkerCase{"lone_plus", "+", 0}, MarkerCase{"lone_minus", "-", 0},
        MarkerCase{"two_signs", "+-5", 0}, MarkerCase{"sign_then_space", "- 5", 0},
        MarkerCase{"inner_space", "12 34", 0}, MarkerCase{"decimal_point", "1.5", 0},
        MarkerCase{"non_ascii_digits", "\u0661\u0662", 0},
        MarkerCase{"not_utf8", "12\xff\n", 0}, MarkerCase{"missing_file", std::nullopt, 0},
        // No writer pads its number; a planted marker this large is not read whole.
        MarkerCase{"oversized", std::string(1 << 20, ' ') + "5", 0}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

// A reader that waited for a writer of a planted pipe would hold the watcher for good.
TEST(SignedOutMarkerReadingFaults, APipeOrADeviceInPlaceOfTheFileReadsAsZeroAtOnce) {
  TempFolder pipe_dir;
  ASSERT_EQ(::mkfifo((pipe_dir.path() / "signed-out-at").c_str(), 0600), 0);
  TempFolder device_dir;
  // Reading /dev/zero never reaches an end, so a reader that went on until end of file would not
  // return. The link also shows that the check must hold for what the name leads to.
  std::filesystem::create_symlink("/dev/zero", device_dir.path() / "signed-out-at");
  for (const auto* dir : {&pipe_dir, &device_dir}) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(read_signed_out_at(dir->path()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  }
}

// POSIX lets a folder be opened for reading and fails only the read itself, so a successful open
// does not yet prove that there is a marker to parse.
TEST(SignedOutMarkerReadingFaults, AFolderInPlaceOfTheFileReadsAsZero) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path() / "signed-out-at");
  EXPECT_EQ(read_signed_out_at(dir.path()), 0);
}

TEST(SignedOutMarkerWriting, StoresTheValueAndALineFeedAndLeavesNoTemporaryFile) {
  TempFolder dir;
  // The old content is no valid number and is longer than any value written below, so a writer
  // that overwrote it in place without truncating would leave a tail behind.
  ASSERT_TRUE(testing::write_text(dir.path() / "signed-out-at", "99999999999999999999 old\n"));
  for (std::int64_t value : {std::int64_t{1767052800123}, std::int64_t{-5},
                             std::numeric_limits<std::int64_t>::min()}) {
    ASSERT_TRUE(write_signed_out_at(dir.path(), value));
    EXPECT_EQ(testing::read_text(dir.path() / "signed-out-at"), std::to_string(value) + "\n");
    EXPECT_EQ(read_signed_out_at(dir.path()), value);
  }
  // The single entry left after three writes is the marker itself.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The writer does not make the folder; it must exist before the call.
TEST(SignedOutMarkerWriting, FailsInAMissingFolderAndCreatesNothing) {
  TempFolder dir;
  EXPECT_FALSE(write_signed_out_at(dir.path() / "missing", 5));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// A reader that runs while the marker is rewritten sees the old or the new value, never an
// emptied file.
TEST(SignedOutMarkerWriting, AConcurrentReaderNeverSeesAPartialMarker) {
  TempFolder dir;
  constexpr std::int64_t kFirst = 1767052800000;
  ASSERT_TRUE(write_signed_out_at(dir.path(), kFirst));
  std::atomic<bool> done{false};
  std::atomic<int> bad_reads{0};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!done.load()) {
      auto value = read_signed_out_at(dir.path());
      // Each value written is at least kFirst, so a smaller one can only come from a marker seen
      // missing, empty or cut short: those give 0 or a number with fewer digits.
      if (value < kFirst) bad_reads.fetch_add(1);
      reads.fetch_add(1);
    }
  });
  for (std::int64_t i = 1; i <= 3000; ++i) {
    ASSERT_TRUE(write_signed_out_at(dir.path(), kFirst + i));
  }
  done.store(true);
  reader.join();
  // Without at least one read, a count of zero bad reads would prove nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(bad_reads.load(), 0);
  EXPECT_EQ(read_signed_out_at(dir.path()), kFirst + 3000);
}

}  // namespace
}  // namespace kavro::signin
