/*
 * Checks the identity, package information, local page and window icon that app_context() builds
 * from the embedded assets, and the strictness of the version parser. The icon test decodes the
 * source tree's .ico file by hand and compares pixels; the other tests compare with literals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app_context.hpp"
#include "kavro/platform/files.hpp"
#include "semver.hpp"

namespace kavro {
// Declared by hand, so the signature and namespace must match the definition that is linked in.
const std::vector<EmbeddedFile>& embedded_files_assets();
}

namespace kavro::shell {
namespace {

std::vector<unsigned char> read_file(const char* path) {
  // An unreadable file becomes an empty vector, which the size assertion in the icon test then
  // catches.
  const std::string bytes = platform::read_file(path).value_or("");
  return {bytes.begin(), bytes.end()};
}

// Reads a little-endian number byte by byte, whatever the alignment or host byte order: 28 00 00
// 00 gives 40.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

TEST(AppContext, CarriesTheIdentityAndPackageInformation) {
  const AppContext ctx = app_context(embedded_files_assets());
  EXPECT_EQ(ctx.identity.product_name, "Kavro-tamsel");
  EXPECT_EQ(ctx.identity.version, "1.0.0");
  EXPECT_EQ(ctx.identity.identifier, "io.kavro.desktop.tamsel");
  EXPECT_FALSE(ctx.identity.publisher.has_value());
  EXPECT_EQ(ctx.package.name, "Kavro-tamsel");
  EXPECT_EQ(ctx.package.version, (SemVer{1, 0, 0, "", ""}));
  EXPECT_EQ(ctx.package.authors, "Kavro");
  EXPECT_EQ(ctx.package.description, "Kavro desktop standalone \xe2\x80\x94 tamsel");
  EXPECT_EQ(ctx.package.internal_name, "kavro_tamsel");
  EXPECT_TRUE(ctx.identity.settings.windows.empty());
  EXPECT_FALSE(ctx.identity.settings.content_security_policy.has_value());
  EXPECT_TRUE(ctx.identity.settings.global_page_object);
  EXPECT_EQ(ctx.identity.bundle_icons,
            (std::vector<std::string>{"32x32.png", "128x128.png", "128x128@2x.png", "icon.png",
                                      "icon.ico"}));
}

TEST(AppContext, LocalAssetsAreExactlyAnEmptyPage) {
  const AppContext ctx = app_context(embedded_files_assets());
  // Must be an ASSERT, since front() on an empty container is undefined.
  ASSERT_EQ(ctx.local_assets->size(), 1u);
  const auto& page = ctx.local_assets->front();
  EXPECT_EQ(page.key, "/index.html");
  const std::string_view html = page.text();
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<body></body>"), std::string_view::npos);
  EXPECT_EQ(html.find("<script"), std::string_view::npos);
}

// The window icon must be the 16-pixel image of the program's icon, pixel for pixel.
TEST(AppContext, WindowIconIsThe16PixelImageOfTheIcon) {
  const AppContext ctx = app_context(embedded_files_assets());
  ASSERT_EQ(ctx.default_window_icon.size(), 16u * 16u * 4u);

  const auto ico = read_file(KAVRO_SOURCE_DIR "/desktop-icons/icon.ico");
  ASSERT_GE(ico.size(), 6u);
  // The 6-byte header ends with the image count, low byte first: 07 00 is 7.
  const auto count = static_cast<unsigned>(ico[4] | ico[5] << 8);
  EXPECT_EQ(count, 7u);
  const unsigned char* entry = nullptr;
  for (unsigned i = 0; i < count; ++i) {
    // Directory entries of 16 bytes follow the header, so the third starts at 6 + 32 = 38.
    const unsigned char* e = ico.data() + 6 + 16 * i;
    if (e[0] == 16 && e[1] == 16) entry = e;
  }
  ASSERT_NE(entry, nullptr);
  // Bytes 12 to 15 of an entry hold the image's offset from the start of the file.
  const unsigned char* bmp = ico.data() + le32(entry + 12);
  ASSERT_EQ(le32(bmp), 40u);  // BITMAPINFOHEADER
  ASSERT_EQ(bmp[14], 32);     // 32 bits a pixel, BGRA, rows bottom-up
  const unsigned char* pixels = bmp + 40;
  for (std::size_t y = 0; y < 16; ++y) {
    for (std::size_t x = 0; x < 16; ++x) {
      // The file stores the bottom row first, so the top left pixel of the window icon is compared
      // with the one at (15 * 16 + 0) * 4 = 960 bytes into the pixels. The colour order differs
      // too, hence the crossed indexes 0 and 2 below.
      const unsigned char* bgra = pixels + ((15 - y) * 16 + x) * 4;
      const unsigned char* rgba = ctx.default_window_icon.data() + (y * 16 + x) * 4;
      ASSERT_EQ(rgba[0], bgra[2]) << x << "," << y;
      ASSERT_EQ(rgba[1], bgra[1]) << x << "," << y;
      ASSERT_EQ(rgba[2], bgra[0]) << x << "," << y;
      ASSERT_EQ(rgba[3], bgra[3]) << x << "," << y;
    }
  }
}

TEST(SemVer, ParsesStrictly) {
  EXPECT_EQ(parse_semver("2.10.3-rc.1+build.5").value(), (SemVer{2, 10, 3, "rc.1", "build.5"}));
  // Covers too few or too many parts, leading zeros (also in a numeric pre-release part), empty
  // suffixes, an empty part, a prefix letter and a leading space.
  for (const char* bad : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0+", "v1.0.0",
                          "1.0.0-01", "1..0", " 1.0.0"}) {
    EXPECT_FALSE(parse_semver(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace kavro::shell
