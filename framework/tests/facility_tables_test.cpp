// The tables behind page-held objects and streamed replies: ownership by window, unknown
// numbers, release at close, and pieces that never split a character.
#include <gtest/gtest.h>

#include "facilities/channel_table.hpp"
#include "facilities/image.hpp"
#include "facilities/resource_table.hpp"

namespace kavro::fw::detail {
namespace {

// Counts its live instances in an int of the test, which shows when the table really frees an
// object. That int must outlive the table, so the tests declare it first.
struct Counted : Resource {
  static constexpr std::string_view kKind = "a counted thing";
  explicit Counted(int& alive) : alive_(alive) { ++alive_; }
  ~Counted() override { --alive_; }
  int& alive_;
};

TEST(ResourceTable, ObjectsAreFoundOnlyByTheirOwnerAndKind) {
  int alive = 0;
  ResourceTable table;
  ResourceId id = table.add("main", std::make_shared<Counted>(alive));
  EXPECT_TRUE(table.get<Counted>("main", id).has_value());
  // A foreign owner gets the same text as an unknown number. Only the owner learns that the object
  // is of another kind.
  EXPECT_EQ(table.get<Counted>("other", id).error(), "resource id " + std::to_string(id) + " not found");
  EXPECT_EQ(table.get<Counted>("main", id + 1).error(), "resource id " + std::to_string(id + 1) + " not found");
  EXPECT_EQ(table.get<Image>("main", id).error(), "resource id " + std::to_string(id) + " is not an image");
  EXPECT_EQ(table.close("other", id).error(), "resource id " + std::to_string(id) + " not found");
  // The refused close for "other" must not have freed the object.
  EXPECT_EQ(alive, 1);
}

TEST(ResourceTable, CloseFreesOnceAndNumbersAreNeverReused) {
  int alive = 0;
  ResourceTable table;
  ResourceId first = table.add("main", std::make_shared<Counted>(alive));
  ASSERT_TRUE(table.close("main", first).has_value());
  // The table held the only reference, so closing destroys the object at once.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(table.close("main", first).error(), "resource id " + std::to_string(first) + " not found");
  ResourceId second = table.add("main", std::make_shared<Counted>(alive));
  // A number kept from before the close can therefore never reach a newer object.
  EXPECT_NE(second, first);
  EXPECT_FALSE(table.get<Counted>("main", first).has_value());
}

TEST(ResourceTable, ReleasingAnOwnerFreesAllItHoldsAndNothingElse) {
  int alive = 0;
  ResourceTable table;
  for (int i = 0; i < 3; ++i) table.add("main", std::make_shared<Counted>(alive));
  ResourceId kept = table.add("other", std::make_shared<Counted>(alive));
  table.release("main");
  // Four objects were alive, three of them held by "main".
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(table.size(), 1U);
  EXPECT_TRUE(table.get<Counted>("other", kept).has_value());
}

TEST(ResourceTable, AnObjectStillUsedElsewhereOutlivesItsNumber) {
  int alive = 0;
  ResourceTable table;
  auto held = std::make_shared<Counted>(alive);
  ResourceId id = table.add("main", held);
  ASSERT_TRUE(table.close("main", id).has_value());
  // Closing drops only the table's share; `held` keeps the object alive until its reset.
  EXPECT_EQ(alive, 1);
  held.reset();
  EXPECT_EQ(alive, 0);
}

// Fetches as "main" until a piece says that no more follow. The guard stops after 1000 fetches, so
// a channel that never ends fails the test instead of hanging it.
std::string read_all(ChannelTable& table, ChannelId id, std::vector<std::string>* pieces = nullptr) {
  std::string all;
  for (int guard = 0; guard < 1000; ++guard) {
    auto piece = table.fetch("main", id);
    if (!piece) {
      ADD_FAILURE() << piece.error();
      break;
    }
    if (pieces) pieces->push_back(piece->data);
    all += piece->data;
    // Stopping here matters: the last piece removes the channel, and another fetch would give an
    // error.
    if (!piece->more) break;
  }
  return all;
}

bool valid_utf8_start(const std::string& piece) {
  // UTF-8 continuation bytes have the top bits 10. The first byte of "é", 0xC3, masks to 0xC0 and
  // passes; its second, 0xA9, masks to 0x80 and fails.
  return piece.empty() || (static_cast<unsigned char>(piece.front()) & 0xC0) != 0x80;
}

TEST(ChannelTable, TextComesBackWholeInPiecesOnCharacterBoundaries) {
  struct Case {
    const char* name;
    std::size_t piece;
    std::string text;
  };
  // Five two-byte letters with a limit of 3 put the cut inside a letter. A four-byte sign exceeds
  // the limit of 2, so a piece must be allowed to grow past it or reading could not advance.
  const Case cases[] = {
      {"ascii, exact multiple", 4, "abcdefgh"},
      {"ascii, remainder", 4, "abcdefghij"},
      {"two-byte letters", 3, "\u00e9\u00e9\u00e9\u00e9\u00e9"},
      {"four-byte signs, piece smaller than one", 2, "\U0001F600\U0001F601x"},
      {"mixed", 5, "a\u062f\u0631\u0648\U0001F600b\u00e9"},
  };
  for (const auto& c : cases) {
    ChannelTable table(c.piece);
    ChannelId id = table.open("main", c.text);
    std::vector<std::string> pieces;
    EXPECT_EQ(read_all(table, id, &pieces), c.text) << c.name;
    EXPECT_GT(pieces.size(), 1U) << c.name;
    // Since the pieces join to the whole text, a good start of each piece also means a good end of
    // the one before.
    for (const auto& piece : pieces) EXPECT_TRUE(valid_utf8_start(piece)) << c.name;
    EXPECT_EQ(table.size(), 0U) << c.name << ": a fully read channel is gone";
  }
}

TEST(ChannelTable, UnknownOrForeignChannelsAreRefusedAndClosedWindowsFreeTheirs) {
  ChannelTable table(4);
  ChannelId mine = table.open("main", "0123456789");
  ChannelId theirs = table.open("other", "0123456789");
  EXPECT_EQ(table.fetch("other", mine).error(), "channel id " + std::to_string(mine) + " not found");
  EXPECT_EQ(table.fetch("main", 999).error(), "channel id 999 not found");
  table.release("main");
  EXPECT_FALSE(table.fetch("main", mine).has_value());
  // Releasing "main" gives it no access to the other window's channel, which stays readable for
  // its owner.
  EXPECT_FALSE(table.fetch("main", theirs).has_value());
  EXPECT_TRUE(table.fetch("other", theirs).has_value());
  // The limit is inclusive: 4 bytes fit a piece size of 4, and 5 do not.
  EXPECT_TRUE(table.fits_one_message(4));
  EXPECT_FALSE(table.fits_one_message(5));
}

TEST(ImageFromRgba, SizesMustMatchTheData) {
  auto image = image_from_rgba(std::vector<std::uint8_t>(2 * 3 * 4, 7), 2, 3);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ((*image)->width(), 2U);
  EXPECT_EQ((*image)->height(), 3U);
  EXPECT_EQ(image_from_rgba(std::vector<std::uint8_t>(23), 2, 3).error(),
            "the RGBA data of a 2 x 3 image has 24 bytes, not 23");
  // Empty data does match 0 x 0 x 4 bytes, so zero sides need a refusal of their own.
  EXPECT_FALSE(image_from_rgba({}, 0, 0).has_value());
  // 2^40 cut to 32 bits would be 0, so the width must be judged in its full size.
  EXPECT_FALSE(image_from_rgba(std::vector<std::uint8_t>(4), 1ULL << 40, 1).has_value());
}

}  // namespace
}  // namespace kavro::fw::detail
