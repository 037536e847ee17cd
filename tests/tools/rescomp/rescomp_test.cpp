// The resource compiler's core: what it makes of each input, and what it refuses.
#include "compiler.h"

#include <gtest/gtest.h>

#include "support/dib_fixtures.h"
#include "formats/bmp.h"
#include "formats/ico.h"

namespace {

using fixtures::Bytes;

fixtures::DibSpec Spec8() { return fixtures::DibSpec{}; }

// The gap is the number of bytes between the colour table and the bits. The 5 by 3 picture has to
// match the size in Spec8, because the spec describes the pixels that follow it.
Bytes SmallBmp(uint32_t gap = 0) { return fixtures::BmpFile(Spec8(), fixtures::Picture(5, 3, {1, 2}), gap); }

// Builds one icon file with a 24-bit image for each size, in the order given; the image numbers
// expected below depend on that order.
Bytes Ico(std::initializer_list<int32_t> sizes) {
  std::vector<std::pair<int32_t, Bytes>> images;
  for (int32_t size : sizes) images.emplace_back(size, fixtures::IconImage(size, 24, {0x112233}));
  return fixtures::IcoFile(images);
}

TEST(Rescomp, BitmapsBecomePackedDibs) {
  // The file's bits sit 6 bytes after the colour table; the resource has them
  // right after it, as a packed DIB must.
  const rescomp::Compiled out = rescomp::CompileResources({{"bitmap", "Logo", "logo.bmp", SmallBmp(6)}});
  ASSERT_TRUE(out.ok) << out.error;
  ASSERT_EQ(out.resources.size(), 1u);
  const rescomp::Resource& r = out.resources[0];
  // 2 is RT_BITMAP. The type was written in lower case and the name as Logo, so this also shows
  // that types match in either case and that names are stored in capitals.
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.name, (rescomp::Name{"LOGO", 0}));
  EXPECT_EQ(r.bytes, fixtures::PackedDib(Spec8(), fixtures::Picture(5, 3, {1, 2})));
}

// Image ids run on across the icon files instead of starting again for each: sizes 16 and 32 get
// ids 1 and 2, and the 48 of the second file gets 3. Each group follows its own images, so the
// order is image, image, group, image, group, five resources in all.
TEST(Rescomp, IconsBecomeNumberedImagesAndAGroup) {
  const Bytes first = Ico({16, 32});
  const Bytes second = Ico({48});
  const rescomp::Compiled out =
      rescomp::CompileResources({{"ICON", "AppIco", "a.ico", first}, {"icon", "#7", "b.ico", second}});
  ASSERT_TRUE(out.ok) << out.error;
  ASSERT_EQ(out.resources.size(), 5u);

  const formats::Result<formats::IcoFile> firstFile = formats::ParseIcoFile(first);
  ASSERT_TRUE(firstFile);
  for (uint16_t i = 0; i < 2; ++i) {
    EXPECT_EQ(out.resources[i].type, 3);
    EXPECT_EQ(out.resources[i].name, (rescomp::Name{"", static_cast<uint16_t>(i + 1)}));
    const auto& image = firstFile->images[i].bytes;
    EXPECT_EQ(out.resources[i].bytes, Bytes(image.begin(), image.end()));
  }
  // 14 is RT_GROUP_ICON, the resource a program asks for by name; the images (RT_ICON, 3) are
  // reached through the ids it lists.
  EXPECT_EQ(out.resources[2].type, 14);
  EXPECT_EQ(out.resources[2].name, (rescomp::Name{"APPICO", 0}));
  EXPECT_EQ(out.resources[3].name, (rescomp::Name{"", 3}));
  EXPECT_EQ(out.resources[4].type, 14);
  EXPECT_EQ(out.resources[4].name, (rescomp::Name{"", 7}));

  // Reading the group back proves the link: its only entry must carry id 3, the number given to
  // the 48 pixel image above, and not 1.
  const auto group = formats::ParseIconGroup(out.resources[4].bytes);
  ASSERT_TRUE(group) << group.error();
  ASSERT_EQ(group->size(), 1u);
  EXPECT_EQ((*group)[0].id, 3);
  EXPECT_EQ((*group)[0].entry.width, 48);
}

TEST(Rescomp, TheSourceListsEveryResource) {
  const rescomp::Compiled out =
      rescomp::CompileResources({{"ICON", "AppIco", "a.ico", Ico({16})}, {"BITMAP", "99", "c.bmp", SmallBmp()}});
  ASSERT_TRUE(out.ok) << out.error;
  const std::string source = rescomp::GenerateSource(out.resources);
  // The columns are type name, type number, resource name, resource id, bytes and size. Of each
  // name and number pair one is in use, and the other is nullptr or 0. The last input shows that a
  // name made of digits, 99, becomes an id without needing a #.
  EXPECT_NE(source.find("{nullptr, 3, nullptr, 1, kResource0, sizeof kResource0},"), std::string::npos);
  EXPECT_NE(source.find("{nullptr, 14, \"APPICO\", 0, kResource1, sizeof kResource1},"), std::string::npos);
  EXPECT_NE(source.find("{nullptr, 2, nullptr, 99, kResource2, sizeof kResource2},"), std::string::npos);
  EXPECT_NE(source.find("kernel::RegisterResources(kResources, std::size(kResources))"), std::string::npos);
}

TEST(Rescomp, RefusesBadInputsWithThePathAndTheReason) {
  struct Case {
    std::vector<rescomp::Input> inputs;
    const char* error;
  };
  const Bytes bmp = SmallBmp();
  // The bitmap used for the name cases is valid, so only the name can be at fault. Ids are tested
  // past each end of 1 to 65535, and 123456789012 is too long for 32 bits: cut down to 16 bits it
  // would be 6676 and pass as valid. Duplicates are found after names are normalised, so Logo
  // equals LOGO and 5 equals #5, and the message names the second file.
  const Case cases[] = {
      {{{"BITMAP", "A", "bad.bmp", {'B', 'M'}}}, "bad.bmp: not a valid BMP file: file header truncated"},
      {{{"BITMAP", "A", "icon.bmp", Ico({16})}}, "icon.bmp: not a valid BMP file: not a BMP file"},
      {{{"ICON", "A", "pic.ico", bmp}}, "pic.ico: not a valid ICO file: not an icon directory"},
      {{{"CURSOR", "A", "x.cur", bmp}}, "x.cur: unknown resource type \"CURSOR\" (BITMAP or ICON)"},
      {{{"BITMAP", "0", "a.bmp", bmp}}, "a.bmp: resource id 0 is not between 1 and 65535"},
      {{{"BITMAP", "#65536", "a.bmp", bmp}}, "a.bmp: resource id #65536 is not between 1 and 65535"},
      {{{"BITMAP", "123456789012", "a.bmp", bmp}}, "a.bmp: resource id 123456789012 is not between 1 and 65535"},
      {{{"BITMAP", "#x", "a.bmp", bmp}}, "a.bmp: invalid resource name \"#x\""},
      {{{"BITMAP", "", "a.bmp", bmp}}, "a.bmp: invalid resource name \"\""},
      {{{"BITMAP", "two words", "a.bmp", bmp}}, "a.bmp: invalid character in resource name \"two words\""},
      {{{"BITMAP", "q\"uote", "a.bmp", bmp}}, "a.bmp: invalid character in resource name \"q\"uote\""},
      {{{"BITMAP", "Logo", "a.bmp", bmp}, {"BITMAP", "LOGO", "b.bmp", bmp}},
       "b.bmp: resource BITMAP LOGO is listed twice"},
      {{{"BITMAP", "5", "a.bmp", bmp}, {"BITMAP", "#5", "b.bmp", bmp}}, "b.bmp: resource BITMAP 5 is listed twice"},
      {{{"ICON", "I", "a.ico", Ico({16})}, {"icon", "i", "b.ico", Ico({16})}},
       "b.ico: resource ICON I is listed twice"},
  };
  for (const Case& c : cases) {
    const rescomp::Compiled out = rescomp::CompileResources(c.inputs);
    EXPECT_FALSE(out.ok) << c.error;
    EXPECT_EQ(out.error, c.error);
  }
}

// A resource is identified by its type together with its name, so A5 does not clash with id 5, and
// a bitmap and an icon may both be called X.
TEST(Rescomp, AStringNameAndAnIdAreDifferentNames) {
  const Bytes bmp = SmallBmp();
  EXPECT_TRUE(rescomp::CompileResources({{"BITMAP", "A5", "a.bmp", bmp}, {"BITMAP", "5", "b.bmp", bmp}}).ok);
  EXPECT_TRUE(rescomp::CompileResources({{"BITMAP", "X", "a.bmp", bmp}, {"ICON", "X", "b.ico", Ico({16})}}).ok);
}

}  // namespace
