// The font record: its LOGFONTA start, the face name's limit and font creation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/object_pointers.h"
#include "graphics/font_object.h"

namespace {

// SetFontFaceName reaches this record through CurrentObject and CreateFontFromObject through
// ReadObject, so a test sets the matching pointer before each call.
FontObject Font;

TEST(FontObject, LoadsAsANormalWeightDefaultCharsetFont) {
  const FontObject fresh;
  EXPECT_EQ(fresh.LogFont.lfHeight, 0);
  EXPECT_EQ(fresh.LogFont.lfWeight, FW_NORMAL);
  EXPECT_EQ(fresh.LogFont.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(fresh.LogFont.lfFaceName[0], '\0');
  EXPECT_EQ(fresh.FontHandle, nullptr);
}

TEST(FontObject, FaceNameKeepsAtMostThirtyOneCharacters) {
  CurrentObject = &Font;
  const struct {
    const char* name;
    std::string stored;
  } cases[] = {
      {"FixedSys", "FixedSys"},
      {"", ""},
      {"0123456789012345678901234567890", "0123456789012345678901234567890"},  // 31
      {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
  };
  for (const auto& c : cases) {
    // The filler removes the previous name's terminator. After "FixedSys" the byte at index 8 must
    // therefore have been written as zero by the call itself, or the comparison would run on into
    // the x characters.
    std::memset(Font.LogFont.lfFaceName, 'x', sizeof Font.LogFont.lfFaceName);
    SetFontFaceName(c.name);
    EXPECT_EQ(std::string(Font.LogFont.lfFaceName), c.stored);
  }
  // The 40-character name ran last; its first 31 characters fill indexes 0 to 30, leaving the
  // final byte for the terminator.
  EXPECT_EQ(Font.LogFont.lfFaceName[31], '\0');
}

TEST(FontObject, CreationKeepsTheHandleOfTheDescribedFont) {
  CurrentObject = &Font;
  SetFontFaceName("FixedSys");
  ReadObject = &Font;
  const HFONT font = CreateFontFromObject();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Font.FontHandle, font);
  LOGFONTA described = {};
  // GetObjectA returns the number of bytes it stored, so equality means the whole structure was
  // filled.
  ASSERT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof described));
  EXPECT_STREQ(described.lfFaceName, "FixedSys");
  EXPECT_EQ(described.lfWeight, FW_NORMAL);
}

}  // namespace
