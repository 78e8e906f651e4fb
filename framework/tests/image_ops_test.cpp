// Images and resources through a real page: made from RGBA, file bytes or a file, read
// back, closed; bad input refused with its reason.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <filesystem>

#include "call_table.hpp"

namespace kavro::fw {
namespace {

using testing::any_id;
using testing::err;
using testing::err_prefix;
using testing::ok;
using testing::PageCall;

// Encodes tightly packed rows, width * channels bytes each, as PNG. The pixbuf borrows `pixels`
// without copying or freeing them, so they must outlive it; the result is copied out before GLib's
// buffer is freed.
std::vector<std::uint8_t> png_of(const std::vector<std::uint8_t>& pixels, int width, int height, bool alpha) {
  int channels = alpha ? 4 : 3;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, alpha, 8, width, height,
                                               width * channels, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr));
  std::vector<std::uint8_t> png(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return png;
}

// The CRC-32 that PNG chunks carry, computed bit by bit over the bytes from index `from` to the
// end.
std::uint32_t crc32_of(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes length, type, data and checksum in the order PNG wants. The length counts the data alone:
// the 13 header bytes become a chunk of 4 + 4 + 13 + 4 = 25 bytes. `type` must have at least four
// characters, as exactly four are copied.
void append_chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  auto put32 = [&png](std::uint32_t value) {
    // PNG numbers go highest byte first: 30000 is 0x7530 and is written as 00 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  put32(static_cast<std::uint32_t>(data.size()));
  // The checksum starts at the type, so this position is taken after the length has been written.
  std::size_t typed = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(crc32_of(png, typed));
}

// A valid PNG start that announces a picture of the given size, with hardly any pixel data:
// what a page would send to make the program allocate gigabytes.
std::vector<std::uint8_t> png_announcing(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  // Width must come before height. Their eight bytes and the five added below make the 13 that an
  // IHDR chunk holds.
  for (std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(side >> shift));
  }
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  append_chunk(png, "IEND", {});
  return png;
}

// Six different pixels, 24 bytes in all, so swapped rows or channels would show. Some are partly
// or fully transparent, so a round trip that multiplied colours by alpha would lose values.
const std::vector<std::uint8_t> kRgba3x2 = {255, 0, 0, 255,  0, 255, 0, 128,   0, 0, 255, 0,
                                            10, 20, 30, 40,  50, 60, 70, 80,   90, 100, 110, 255};
// Two pixels without alpha; reading them back as RGBA must add 255 to each, giving 1, 2, 3, 255,
// 4, 5, 6, 255.
const std::vector<std::uint8_t> kRgb2x1 = {1, 2, 3, 4, 5, 6};

TEST(ImageOps, ImagesAreMadeReadAndClosedThroughThePage) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("fw-image-" + std::to_string(getpid()) + ".png");
  {
    // The file has to exist before the page runs, since the from_path rows read it.
    auto png = png_of(kRgba3x2, 3, 2, true);
    ASSERT_TRUE(g_file_set_contents(file.c_str(), reinterpret_cast<const char*>(png.data()),
                                    static_cast<gssize>(png.size()), nullptr));
  }
  const std::string missing = file.string() + ".none";
  // Row order matters: a row must save its name before another uses it, and "raw" is read before
  // it is closed. After the close, its rows expect an error with the saved number filled in, while
  // "png" must still be readable.
  const std::vector<PageCall> calls = {
      {"image.new", {{"rgba", kRgba3x2}, {"width", 3}, {"height", 2}}, any_id(), "raw"},
      {"image.size", {{"rid", "@raw"}}, ok({{"width", 3}, {"height", 2}})},
      {"image.rgba", {{"rid", "@raw"}}, ok(kRgba3x2)},
      {"image.from_bytes", {{"bytes", png_of(kRgba3x2, 3, 2, true)}}, any_id(), "png"},
      {"image.rgba", {{"rid", "@png"}}, ok(kRgba3x2)},
      {"image.from_bytes", {{"bytes", png_of(kRgb2x1, 2, 1, false)}}, any_id(), "rgb"},
      {"image.rgba", {{"rid", "@rgb"}}, ok(Json::array({1, 2, 3, 255, 4, 5, 6, 255}))},
      {"image.from_path", {{"path", file.string()}}, any_id(), "file"},
      {"image.size", {{"rid", "@file"}}, ok({{"width", 3}, {"height", 2}})},
      {"image.rgba", {{"rid", "@file"}}, ok(kRgba3x2)},
      {"resources.close", {{"rid", "@raw"}}, ok(nullptr)},
      {"image.size", {{"rid", "@raw"}}, err("resource id @raw not found")},
      {"resources.close", {{"rid", "@raw"}}, err("resource id @raw not found")},
      {"image.rgba", {{"rid", "@png"}}, ok(kRgba3x2)},
      {"resources.close", {{"rid", 999999}}, err("resource id 999999 not found")},

      {"image.new", {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}},
       err("the RGBA data of a 1 x 1 image has 4 bytes, not 3")},
      {"image.new", {{"rgba", Json::array()}, {"width", 0}, {"height", 5}},
       err("an image needs a width and a height of at least 1")},
      {"image.new", {{"rgba", "AAAA"}, {"width", 1}, {"height", 1}},
       err("invalid args `rgba` for command `image.new`: expected an array of byte values (0 to 255)")},
      {"image.new", {{"rgba", {0, 0, 0, 300}}, {"width", 1}, {"height", 1}},
       err("invalid args `rgba` for command `image.new`: expected an array of byte values (0 to 255)")},
      {"image.new", {{"rgba", {0, 0, 0, 0}}, {"height", 1}},
       err("invalid args `width` for command `image.new`: missing required key")},
      {"image.from_bytes", {{"bytes", {1, 2, 3, 4}}}, err_prefix("the image cannot be decoded: ")},
      {"image.from_bytes", {{"bytes", Json::array()}}, err("the image data is empty")},
      {"image.from_path", {{"path", missing}}, err_prefix("the image cannot be read: ")},
      {"image.from_path", {{"path", 12}}, err("invalid args `path` for command `image.from_path`: expected a string")},
      {"image.size", {{"rid", "1"}}, err("invalid args `rid` for command `image.size`: expected a non-negative integer")},
      {"resources.close", Json::object(), err("invalid args `rid` for command `resources.close`: missing required key")},
      {"image.nope", Json::object(), err("plugin image not found")},
  };
  Json replies = testing::run_page_calls(calls);
  testing::expect_replies(calls, replies);
  // A fatal failure inside expect_replies leaves only that function, so the file is still removed.
  std::filesystem::remove(file);
}

TEST(ImageOps, ImagesOfMorePixelsThanAllowedAreRefusedBeforeTheyAreDecoded) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::filesystem::path huge = dir / ("fw-huge-" + std::to_string(getpid()) + ".png");
  const std::filesystem::path pipe = dir / ("fw-pipe-" + std::to_string(getpid()) + ".png");
  // 900 million pixels would take 3.6 GB as RGBA, yet the file has 66 bytes: 8 for the signature,
  // then chunks of 25, 21 and 12. The refusal must therefore come from the announced size, not
  // from the length of the data.
  const auto bomb = png_announcing(30000, 30000);
  ASSERT_TRUE(g_file_set_contents(huge.c_str(), reinterpret_cast<const char*>(bomb.data()),
                                  static_cast<gssize>(bomb.size()), nullptr));
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
  // path must be refused by its file type before such an open, or the call would hang.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // 16777216 is 4096 x 4096, so a picture of exactly that size passes and 4097 x 4096, with
  // 16781312 pixels, does not.
  const std::string too_large = "an image of 30000 x 30000 pixels is larger than the 16777216 pixels an image may have";
  // The image.new rows send no pixel data at all and still expect the size limit's text, so the
  // limit has to be checked before the data length is compared.
  const std::vector<PageCall> calls = {
      {"image.from_bytes", {{"bytes", bomb}}, err(too_large)},
      {"image.from_path", {{"path", huge.string()}}, err(too_large)},
      // The largest allowed picture decodes, its missing rows left empty.
      {"image.from_bytes", {{"bytes", png_announcing(4096, 4096)}}, testing::any_id(), "largest"},
      {"image.size", {{"rid", "@largest"}}, ok({{"width", 4096}, {"height", 4096}})},
      {"image.new", {{"rgba", Json::array()}, {"width", 4097}, {"height", 4096}},
       err("an image of 4097 x 4096 pixels is larger than the 16777216 pixels an image may have")},
      // 2^32 x 2^32 pixels would be 0 bytes in 64-bit arithmetic.
      {"image.new", {{"rgba", Json::array()}, {"width", 4294967296}, {"height", 4294967296}},
       err("an image of 4294967296 x 4294967296 pixels is larger than the 16777216 pixels an image may have")},
      {"image.from_path", {{"path", pipe.string()}}, err("the image cannot be read: " + pipe.string() + " is not a file")},
      {"image.from_path", {{"path", dir.string()}}, err("the image cannot be read: " + dir.string() + " is not a file")},
  };
  Json replies = testing::run_page_calls(calls);
  testing::expect_replies(calls, replies);
  std::filesystem::remove(huge);
  std::filesystem::remove(pipe);
}

}  // namespace
}  // namespace kavro::fw
