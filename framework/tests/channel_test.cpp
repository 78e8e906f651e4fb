// Replies too large for one message reach the page whole, read in pieces through the
// channel; what the page was not sent it cannot fetch.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <filesystem>

#include "call_table.hpp"

namespace kavro::fw {
namespace {

using testing::err;
using testing::ok;
using testing::PageCall;

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// The test's commands: "large" and "large_error" answer with the texts given, "small" with
// "small".
testing::ExtraCommands large_and_small(std::string text, std::string error_text = {}) {
  return [text = std::move(text), error_text = std::move(error_text)](CommandCall& call) {
    if (call.name() == "large") {
      call.resolve(text);
    } else if (call.name() == "large_error") {
      call.reject(error_text);
    } else if (call.name() == "small") {
      call.resolve("small");
    } else {
      return false;
    }
    return true;
  };
}

TEST(Channel, LargeRepliesAndRejectionsArriveWholeInPieces) {
  // Two- and four-byte characters, so some pieces must end before a character begins.
  const std::string text = repeated("a\u00e9\U0001F600", 400000);
  const std::string error_text = repeated("\u062e", 1500000);
  auto path = std::filesystem::temp_directory_path() / ("fw-channel-" + std::to_string(getpid()) + ".png");
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 400, 400);
  gdk_pixbuf_fill(pixbuf, 0x10203040);
  ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
  g_object_unref(pixbuf);
  Json pixels = Json::array();
  for (int i = 0; i < 400 * 400; ++i) {
    for (int channel : {0x10, 0x20, 0x30, 0x40}) pixels.push_back(channel);
  }

  const std::vector<PageCall> calls = {
      {"large", Json::object(), ok(text)},
      {"large_error", Json::object(), err(error_text)},
      {"image.from_path", {{"path", path.string()}}, testing::any_id(), "picture"},
      {"image.rgba", {{"rid", "@picture"}}, ok(pixels)},
      {"channel.fetch", {{"id", 4242}}, err("channel id 4242 not found")},
      {"channel.fetch", {{"id", "x"}}, err("invalid args `id` for command `channel.fetch`: expected a non-negative integer")},
      {"small", Json::object(), ok("small")},
  };
  Json replies = testing::run_page_calls(calls, large_and_small(text, error_text));
  testing::expect_replies(calls, replies);
  std::filesystem::remove(path);
}

TEST(Channel, ALargeReplyIsReadInPiecesWhileASmallerOneOvertakesIt) {
  const std::string text = repeated("a\u00e9\U0001F600", 400000);
  Json report = testing::run_page("channel_order.html", large_and_small(text));
  ASSERT_FALSE(report.contains("error")) << report.dump();
  // Four UTF-16 units a repetition.
  EXPECT_EQ(report["length"], 4 * 400000);
  EXPECT_EQ(report["order"], Json::array({"small", "large"}));
}

}  // namespace
}  // namespace kavro::fw
