// The catalog's lists, which it answers from its own copy after fontconfig is gone,
// against what fontconfig itself lists for the same pattern.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/font_catalog.h"

namespace gdi::font {
namespace {

using Listed = std::multiset<std::tuple<std::string, int, std::string>>;  // path, index, first family

// A fontconfig of the catalog's own configuration, kept for the comparison.
class LiveFontconfig {
 public:
  LiveFontconfig() : config_(FcConfigCreate()) {
    const std::string xml = ConfigFor(kSystemFontFolder, scratch_);
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    FcConfigBuildFonts(config_);
  }
  ~LiveFontconfig() { FcConfigDestroy(config_); }

  Listed List(const char* family, bool outline, int pixelSize) const {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(pattern, FC_OUTLINE, outline ? FcTrue : FcFalse);
    if (pixelSize > 0) FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config_, pattern, objects);
    Listed listed;
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8 *path = nullptr, *name = nullptr;
      int index = 0;
      FcPatternGetString(set->fonts[i], FC_FILE, 0, &path);
      FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name);
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      listed.emplace(reinterpret_cast<const char*>(path), index, name ? reinterpret_cast<const char*>(name) : "");
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return listed;
  }

  // Every name of every family.
  std::set<std::string> Families() const {
    std::set<std::string> names;
    FcFontSet* fonts = FcConfigGetFonts(config_, FcSetSystem);
    FcChar8* name = nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
      for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
        names.insert(reinterpret_cast<const char*>(name));
    return names;
  }

 private:
  ScratchCacheFolder scratch_;
  FcConfig* config_;
};

Listed ListedBy(const Catalog& catalog, const char* family, bool outline, int pixelSize, bool bold, bool italic) {
  Listed listed;
  for (const FontFile& file : catalog.List(family, outline, pixelSize, bold, italic))
    listed.emplace(file.path, file.index, file.family);
  return listed;
}

TEST(FontCatalog, ListsWhatFontconfigListsForTheSamePattern) {
  const Catalog catalog(kSystemFontFolder);
  ASSERT_TRUE(catalog.usable());
  const LiveFontconfig live;
  std::vector<std::string> families;
  for (const std::string& name : live.Families()) families.push_back(name);
  ASSERT_FALSE(families.empty());
  // Names that match installed families only without regard to case and blanks, and
  // names that match none.
  for (const char* name : {"dejavusans", "DEJAVU SANS MONO", "Liberation  Sans", " fixed", "No Such Face", "Fixedsys"})
    families.push_back(name);

  struct Query {
    bool outline;
    int pixelSize;
  } const queries[] = {{true, 0}, {false, 0}, {false, 13}, {false, 15}, {false, 10}, {true, 13}};
  for (const Query& q : queries) {
    SCOPED_TRACE("outline " + std::to_string(q.outline) + ", pixel size " + std::to_string(q.pixelSize));
    EXPECT_EQ(ListedBy(catalog, nullptr, q.outline, q.pixelSize, false, false),
              live.List(nullptr, q.outline, q.pixelSize));
    for (const std::string& family : families)
      for (int style = 0; style < 4; ++style)
        EXPECT_EQ(ListedBy(catalog, family.c_str(), q.outline, q.pixelSize, style & 1, style & 2),
                  live.List(family.c_str(), q.outline, q.pixelSize))
            << family << ", style " << style;
  }
}

TEST(FontCatalog, ListsBestForTheStyleFirst) {
  const Catalog catalog(kSystemFontFolder);
  struct Case {
    bool bold, italic;
  } const cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    const FontFile file = catalog.FindOutline("DejaVu Sans Mono", c.bold, c.italic);
    EXPECT_EQ(file.bold, c.bold) << file.path;
    EXPECT_EQ(file.italic, c.italic) << file.path;
  }
  // The raster file that has all of Windows-1252 ahead of the Latin-1 one.
  const std::vector<FontFile> raster = catalog.FindRaster("Fixed", 13, false, false);
  ASSERT_FALSE(raster.empty());
  EXPECT_TRUE(raster.front().ansi[0x80]);  // the euro sign
  EXPECT_TRUE(raster.front().fixedAdvance);
}

// A folder that no cache knows is scanned by fontconfig, which writes a cache of what
// it found into the first cache folder it may write to. That must never be a system
// cache: a scan under a tight address-space limit misses the fonts it cannot load,
// and such a cache would hide them from every program from then on.
TEST(FontCatalog, ScanningAFolderWritesNoCacheOutsideTheProcess) {
  namespace fs = std::filesystem;
  auto cacheFiles = [] {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::path& dir :
         {fs::path("/var/cache/fontconfig"), fs::path(getenv("HOME") ? getenv("HOME") : "/") / ".cache/fontconfig"})
      for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().string());
    return names;
  };
  const Catalog system(kSystemFontFolder);
  const std::vector<FontFile> outlines = system.List("DejaVu Sans", true, 0, false, false);
  ASSERT_FALSE(outlines.empty());
  const fs::path folder = fs::path(testing::TempDir()) / ("font_catalog_scan_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(outlines.front().path, folder / fs::path(outlines.front().path).filename());

  const std::set<std::string> before = cacheFiles();
  {
    const Catalog scanned(folder.c_str());
    const std::vector<FontFile> found = scanned.List("DejaVu Sans", true, 0, false, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(fs::path(found.front().path).parent_path(), folder);
  }
  EXPECT_EQ(cacheFiles(), before);
  fs::remove_all(folder);
}

TEST(FontCatalog, AFolderWithoutFontsIsNotUsable) {
  const Catalog catalog("/nonexistent/font/folder");
  EXPECT_FALSE(catalog.usable());
  EXPECT_TRUE(catalog.FindOutline("DejaVu Sans", false, false).path.empty());
  EXPECT_TRUE(catalog.FindRaster("Fixed", 13, false, false).empty());
}

}  // namespace
}  // namespace gdi::font
