/*
 * Inspects the built program file without running it. The fixture maps the file as data, and its
 * helpers copy out raw resources or look up version strings; the subsystem test reads the
 * executable headers straight from the file's bytes. The icon test goes from the group resource to
 * the single images and compares them with the icon file on disk. Missing resources come back as
 * an empty vector and missing version strings as "?", so the tests fail on a comparison.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "identity.hpp"

namespace kavro::shell {
namespace {

#pragma pack(push, 2)
// One entry of a group icon resource. Packing to 2 makes it 14 bytes, with `id` at offset 12;
// default alignment would pad it to 16 and break the stride used to walk the entries.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colors;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

std::vector<unsigned char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // These flags map the file for resource access only: its entry point is not run and its
    // imports are not loaded.
    module_ = LoadLibraryExW(program_.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when there is no module to free.
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // Copies the bytes, so the result does not depend on the module staying loaded. FindResourceW
  // takes the name before the type, the reverse of the order here.
  std::vector<unsigned char> resource(LPCWSTR type, LPCWSTR name) const {
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    return {data, data + SizeofResource(module_, found)};
  }

  std::wstring version_string(const wchar_t* key) const {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program_.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(program_.c_str(), 0, size, info.data())) return L"?";
    wchar_t* value = nullptr;
    UINT length = 0;
    // The block name is language 0000 followed by code page 04b0, which is 1200 in decimal: the
    // same pair that the version test expects in the Translation entry.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\000004b0\\") + key;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return L"?";
    }
    // The reported length counts the terminating null, which is dropped; the guard keeps a length
    // of 0 from wrapping.
    return std::wstring(value, length > 0 ? length - 1 : 0);
  }

  // Joining the narrow macro literal to an empty wide literal makes the whole a wide string.
  std::wstring program_ = L"" KAVRO_PROGRAM_FILE;
  HMODULE module_ = nullptr;
};

TEST_F(ProgramFile, IsAGuiSubsystemProgram) {
  const auto bytes = file_bytes(KAVRO_PROGRAM_FILE);
  ASSERT_GT(bytes.size(), 0x200u);
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  IMAGE_NT_HEADERS64 nt;
  // The DOS header's e_lfanew gives the file offset of the NT headers. Copying into a local avoids
  // reading through a misaligned pointer.
  std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
  EXPECT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The application icon carries the seven images of desktop-icons/icon.ico, byte for byte:
// 16 to 128 pixels as 32-bit bitmaps and 256 pixels as PNG.
TEST_F(ProgramFile, IconGroup32512HoldsTheSevenImagesOfTheIconFile) {
  // Type 14 is a group icon, the directory of images; the images themselves are separate resources
  // of type 3, found through each entry's id.
  const auto group = resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(32512));
  ASSERT_GE(group.size(), sizeof(GroupIconHeader));
  GroupIconHeader header;
  std::memcpy(&header, group.data(), sizeof header);
  ASSERT_EQ(header.count, 7);
  ASSERT_EQ(group.size(), sizeof header + 7 * sizeof(GroupIconEntry));

  const auto ico = file_bytes(KAVRO_ICON_FILE);
  const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
  for (int i = 0; i < 7; ++i) {
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + sizeof header + static_cast<std::size_t>(i) * sizeof entry,
                sizeof entry);
    // The width is a single byte, so 256 does not fit and is stored as 0.
    EXPECT_EQ(entry.width == 0 ? 256 : entry.width, sizes[i]);
    EXPECT_EQ(entry.bit_count, 32);
    const auto image = resource(MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(entry.id));
    ASSERT_EQ(image.size(), entry.bytes);
    const bool png = image.size() > 4 && std::memcmp(image.data(), "\x89PNG", 4) == 0;
    EXPECT_EQ(png, sizes[i] == 256) << sizes[i];
    // The same bytes as the icon file's image of that size.
    std::uint32_t ico_bytes = 0;
    std::uint32_t ico_offset = 0;
    // An .ico file has a 6-byte header and 16-byte entries, with the image's size at offset 8 and
    // its file offset at 12. For i = 2 these are read at 46 and 50.
    std::memcpy(&ico_bytes, ico.data() + 6 + 16 * i + 8, 4);
    std::memcpy(&ico_offset, ico.data() + 6 + 16 * i + 12, 4);
    // Widened before adding, so that the sum cannot wrap in 32 bits; the comparison below relies
    // on this bound.
    ASSERT_LE(static_cast<std::size_t>(ico_offset) + ico_bytes, ico.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), ico.begin() + ico_offset,
                           ico.begin() + ico_offset + ico_bytes))
        << sizes[i];
  }
}

TEST_F(ProgramFile, VersionResourceNamesTheProduct) {
  // Widens char by char, so the comparison relies on an ASCII product name.
  const std::wstring product(identity().product_name.begin(), identity().product_name.end());
  EXPECT_EQ(version_string(L"ProductName"), product);
  EXPECT_EQ(version_string(L"FileDescription"), product);
  EXPECT_EQ(version_string(L"FileVersion"), L"1.0.0");
  EXPECT_EQ(version_string(L"ProductVersion"), L"1.0.0");
  // Only presence is required here, since "?" is what version_string returns on failure.
  EXPECT_NE(version_string(L"CompanyName"), L"?");
  EXPECT_NE(version_string(L"LegalCopyright"), L"?");

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program_.c_str(), &ignored);
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program_.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The high word is the major and the low word the minor number, so 0x00010000 is 1.0; the LS
  // half holds the last two parts.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // Four bytes are exactly one pair of language and code page.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0000);  // language neutral
  EXPECT_EQ(translation[1], 1200);    // Unicode
}

TEST_F(ProgramFile, ManifestAsksOnlyForCommonControls6) {
  const auto manifest = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  const std::string text(manifest.begin(), manifest.end());
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos) << text;
  EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(text.find("processorArchitecture=\"*\""), std::string::npos);
  EXPECT_NE(text.find("language=\"*\""), std::string::npos);
  // One dependency and nothing else: no privilege request, no other assembly.
  EXPECT_EQ(text.find("trustInfo"), std::string::npos);
  // Looks for a second dependency from one past the first. With none at all, npos + 1 wraps to 0
  // and this still passes, so presence rests on the searches above.
  EXPECT_EQ(text.find("<dependency>", text.find("<dependency>") + 1), std::string::npos);
}

}  // namespace
}  // namespace kavro::shell
