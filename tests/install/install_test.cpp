// What `cmake --install` and `cpack -G DEB` deliver, checked from the outside: each
// case installs the build into a scratch DESTDIR and looks at the files as a desktop,
// man and dpkg would.
#include <png.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of `key=` in a desktop entry's main group, or empty.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  size_t at = 0;
  while ((at = entry.find(key + "=", at)) != std::string::npos) {
    if (at == 0 || entry[at - 1] == '\n') {
      const size_t start = at + key.size() + 1;
      return entry.substr(start, entry.find('\n', start) - start);
    }
    ++at;
  }
  return {};
}

// The sizes an ICO file's directory lists: a 16-byte entry each after the 6-byte
// header, a stored width of 0 meaning 256.
std::set<int> IcoSizes(const fs::path& path) {
  const std::string bytes = ReadText(path);
  std::set<int> sizes;
  if (bytes.size() < 6) return sizes;
  const int count = static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8;
  for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(bytes.size()); ++i) {
    const int width = static_cast<uint8_t>(bytes[6 + 16 * i]);
    sizes.insert(width == 0 ? 256 : width);
  }
  return sizes;
}

class InstalledTree : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch_ = fs::path(SCRATCH_DIR) / name;
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    const CommandResult install =
        RunCommand("DESTDIR=" + Quoted((scratch_ / "root").string()) + " " + Quoted(CMAKE_COMMAND) + " --install " +
                   Quoted(BUILD_DIR) + " --prefix /usr");
    ASSERT_EQ(install.exitCode, 0) << install.output;
    prefix_ = scratch_ / "root" / "usr";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(scratch_);
  }

  fs::path scratch_;
  fs::path prefix_;
};

// The two programs, runnable from where they were put, and nothing else in bin: no
// test, test driver or library is installed anywhere.
TEST_F(InstalledTree, HoldsTheProgramsAndNoTests) {
  std::set<std::string> programs;
  for (const fs::directory_entry& entry : fs::directory_iterator(prefix_ / "bin")) {
    programs.insert(entry.path().filename().string());
    EXPECT_TRUE((fs::status(entry).permissions() & fs::perms::owner_exec) != fs::perms::none) << entry.path();
  }
  EXPECT_EQ(programs, (std::set<std::string>{"veldraw", "veldraw-snapshot"}));

  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch_ / "root")) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), prefix_).string();
    const bool expected = relative.starts_with("bin/") || relative.starts_with("share/applications/") ||
                          relative.starts_with("share/icons/hicolor/") || relative.starts_with("share/man/man1/") ||
                          relative == "share/doc/veldraw/copyright";
    EXPECT_TRUE(expected) << "unexpected file " << relative;
    EXPECT_EQ(relative.find("test"), std::string::npos) << relative;
    EXPECT_NE(entry.path().extension(), ".a") << relative;
  }

  const fs::path picture = scratch_ / "picture.png";
  const CommandResult snapshot =
      RunCommand(Quoted((prefix_ / "bin" / "veldraw-snapshot").string()) + " --ticks 3 " + Quoted(picture.string()));
  EXPECT_EQ(snapshot.exitCode, 0) << snapshot.output;
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0, 0u);
}

// The desktop entry passes desktop-file-validate without a word, starts the
// installed program, names the installed icon, and gives as StartupWMClass the name
// of the program it starts, which the program's windows carry as their class (see
// tests/app/e2e/window_class.sh).
TEST_F(InstalledTree, DesktopEntryIsValidAndPointsAtWhatIsInstalled) {
  const fs::path entry = prefix_ / "share" / "applications" / "veldraw.desktop";
  ASSERT_TRUE(fs::exists(entry));
  const CommandResult validate = RunCommand("desktop-file-validate " + Quoted(entry.string()));
  EXPECT_EQ(validate.exitCode, 0) << validate.output;
  EXPECT_EQ(validate.output, "");

  const std::string text = ReadText(entry);
  const std::string exec = DesktopValue(text, "Exec");
  const std::string program = exec.substr(0, exec.find(' '));
  EXPECT_TRUE(fs::exists(prefix_ / "bin" / program)) << "Exec=" << exec;
  EXPECT_EQ(DesktopValue(text, "StartupWMClass"), fs::path(program).filename().string());
  const std::string icon = DesktopValue(text, "Icon");
  ASSERT_FALSE(icon.empty());
  bool found = false;
  for (const fs::directory_entry& size : fs::directory_iterator(prefix_ / "share" / "icons" / "hicolor"))
    found = found || fs::exists(size.path() / "apps" / (icon + ".png"));
  EXPECT_TRUE(found) << "no hicolor picture named " << icon;
}

struct Picture {
  png_uint_32 width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

Picture ReadPng(const fs::path& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  picture.width = image.width;
  picture.height = image.height;
  picture.rgba = std::move(pixels);
  return picture;
}

// One PNG for each size in the program's ICO file and for each larger size that
// menus and docks show, in the folder of that size, decoding to a picture of that
// size with clear and opaque pixels both. The larger ones are the 16 x 16 picture
// with each pixel a whole block of the size's 16th.
TEST_F(InstalledTree, IconAtEachSizeOfTheProgramsIconAndEnlarged) {
  std::set<int> sizes = IcoSizes(fs::path(SOURCE_DIR) / "app" / "resources" / "appico.ico");
  ASSERT_TRUE(sizes.contains(16));
  sizes.insert({32, 48, 64, 128, 256});
  const fs::path theme = prefix_ / "share" / "icons" / "hicolor";
  const Picture small = ReadPng(theme / "16x16" / "apps" / "veldraw.png");
  ASSERT_EQ(small.width, 16u);
  ASSERT_EQ(small.height, 16u);

  std::set<int> folders;
  for (const fs::directory_entry& folder : fs::directory_iterator(theme)) {
    const std::string name = folder.path().filename().string();
    const int size = std::atoi(name.c_str());
    EXPECT_EQ(name, std::to_string(size) + "x" + std::to_string(size));
    folders.insert(size);

    const fs::path path = folder.path() / "apps" / "veldraw.png";
    const Picture picture = ReadPng(path);
    ASSERT_EQ(picture.width, static_cast<png_uint_32>(size)) << path;
    ASSERT_EQ(picture.height, static_cast<png_uint_32>(size)) << path;
    int clear = 0, opaque = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4) {
      clear += picture.rgba[i] == 0;
      opaque += picture.rgba[i] == 255;
    }
    EXPECT_GT(clear, 0) << path;
    EXPECT_GT(opaque, 0) << path;
    if (size <= 16 || size % 16 != 0) continue;
    const int block = size / 16;
    int differing = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* big = &picture.rgba[(static_cast<size_t>(y) * size + x) * 4];
        const uint8_t* from = &small.rgba[(static_cast<size_t>(y / block) * 16 + x / block) * 4];
        differing += !std::equal(big, big + 4, from);
      }
    }
    EXPECT_EQ(differing, 0) << path << " is not the 16 x 16 picture enlarged " << block << " times";
  }
  EXPECT_EQ(folders, sizes);
}

// The manual pages render without a single groff warning, with the sections a
// reader looks for.
TEST_F(InstalledTree, ManualPagesRenderWithoutWarnings) {
  for (const char* page : {"veldraw.1", "veldraw-snapshot.1"}) {
    SCOPED_TRACE(page);
    const fs::path path = prefix_ / "share" / "man" / "man1" / page;
    ASSERT_TRUE(fs::exists(path));
    const CommandResult check = RunCommand("groff -man -ww -z " + Quoted(path.string()));
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output, "");
    const CommandResult text = RunCommand("groff -man -Tascii -P-cbou " + Quoted(path.string()));
    EXPECT_EQ(text.exitCode, 0);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"})
      EXPECT_NE(text.output.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  }
}

// A copyright file in Debian's machine-readable format: its format line, and a
// paragraph for all files that names who holds the copyright (the tree names no one
// else) and the licence, with the licence's text or what stands in for it.
void ExpectMachineReadableCopyright(const fs::path& path) {
  SCOPED_TRACE(path.string());
  ASSERT_TRUE(fs::exists(path));
  const std::string text = ReadText(path);
  EXPECT_TRUE(text.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  const size_t files = text.find("\nFiles: *\n");
  ASSERT_NE(files, std::string::npos);
  const std::string paragraph = text.substr(files + 1, text.find("\n\n", files + 1) - files - 1);
  const size_t copyright = paragraph.find("\nCopyright: ");
  ASSERT_NE(copyright, std::string::npos) << paragraph;
  EXPECT_NE(paragraph.substr(copyright, paragraph.find('\n', copyright + 1) - copyright).find("The veldraw developers"),
            std::string::npos)
      << paragraph;
  const size_t license = paragraph.find("\nLicense: ");
  ASSERT_NE(license, std::string::npos) << paragraph;
  EXPECT_NE(paragraph.find("\n ", license), std::string::npos) << "no licence text: " << paragraph;
}

TEST_F(InstalledTree, CopyrightInDebiansFormat) {
  ExpectMachineReadableCopyright(prefix_ / "share" / "doc" / "veldraw" / "copyright");
}

// The Debian package, made by cpack and unpacked with dpkg-deb.
class DebianPackage : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(SCRATCH_DIR) / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const CommandResult pack = RunCommand("cd " + Quoted(BUILD_DIR) + " && " + Quoted(CPACK_COMMAND) + " -G DEB -B " +
                                          Quoted(folder_.string()));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    ASSERT_FALSE(deb_.empty()) << pack.output;
    const CommandResult unpack = RunCommand("dpkg-deb -x " + Quoted(deb_.string()) + " " + Quoted(Root().string()));
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }
  fs::path Root() const { return folder_ / "root"; }
  std::string Field(const char* name) const {
    const CommandResult r = RunCommand("dpkg-deb -f " + Quoted(deb_.string()) + " " + name);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
  }

  fs::path folder_;
  fs::path deb_;
};

// Named veldraw, with a maintainer and a description, its Depends from
// dpkg-shlibdeps naming the SDL2 library package, holding the files that
// `cmake --install` puts under /usr.
TEST_F(DebianPackage, DependsOnTheSdl2LibraryAndHoldsTheInstall) {
  EXPECT_TRUE(deb_.filename().string().starts_with("veldraw_")) << deb_;
  EXPECT_EQ(Field("Package"), "veldraw\n");
  EXPECT_NE(Field("Maintainer").find('@'), std::string::npos);
  EXPECT_NE(Field("Description"), "");
  const std::string depends = Field("Depends");
  EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;

  for (const char* file : {"usr/bin/veldraw", "usr/bin/veldraw-snapshot", "usr/share/applications/veldraw.desktop",
                           "usr/share/icons/hicolor/16x16/apps/veldraw.png"})
    EXPECT_TRUE(fs::exists(Root() / file)) << file;
}

// What Debian's policy asks for beside the programs: the manual pages compressed
// with gzip -9n in place of the plain ones, the copyright file, and the changelog as
// changelog.Debian.gz (the version has a Debian revision) whose latest entry is the
// package's version. "-9n" as RFC 1952 has it: no file name (FLG bit 3) or time
// (MTIME 0) in the header, and XFL 2, the slowest compression.
TEST_F(DebianPackage, DocumentationAsDebiansPolicyAsks) {
  auto expectGzip9n = [](const fs::path& path) {
    const std::string bytes = ReadText(path);
    ASSERT_GE(bytes.size(), 18u) << path;
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << path;
    EXPECT_EQ(bytes[3] & 0x08, 0) << path << " holds a file name";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << " holds a time";
    EXPECT_EQ(bytes[8], 2) << path << " is not compressed with -9";
  };
  const fs::path man = Root() / "usr" / "share" / "man" / "man1";
  for (const char* page : {"veldraw.1", "veldraw-snapshot.1"}) {
    SCOPED_TRACE(page);
    const fs::path compressed = man / (std::string(page) + ".gz");
    expectGzip9n(compressed);
    EXPECT_FALSE(fs::exists(man / page));
    const CommandResult text = RunCommand("gzip -dc " + Quoted(compressed.string()));
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.output, ReadText(fs::path(SOURCE_DIR) / "app" / "share" / page));
  }

  const fs::path doc = Root() / "usr" / "share" / "doc" / "veldraw";
  ExpectMachineReadableCopyright(doc / "copyright");
  const fs::path changelog = doc / "changelog.Debian.gz";
  expectGzip9n(changelog);
  const std::string version = Field("Version");
  EXPECT_NE(version.find('-'), std::string::npos) << version;
  const std::string plain = (folder_ / "changelog").string();
  ASSERT_EQ(RunCommand("gzip -dc " + Quoted(changelog.string()) + " >" + Quoted(plain)).exitCode, 0);
  const CommandResult parsed = RunCommand("dpkg-parsechangelog -l " + Quoted(plain) + " -S Version");
  EXPECT_EQ(parsed.exitCode, 0) << parsed.output;
  EXPECT_EQ(parsed.output, version);
  EXPECT_EQ(RunCommand("dpkg-parsechangelog -l " + Quoted(plain) + " -S Source").output, Field("Package"));
}

}  // namespace
