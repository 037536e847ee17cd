// Resource scripts: what each statement compiles to, against the documented binary
// layouts written out by hand here, and the file:line message of malformed scripts.
#include "script.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Bytes = std::vector<uint8_t>;

// A file system in memory, from path to contents. A path that is not in the map reads as nullopt,
// which is how the tests produce a missing file.
struct Files {
  std::map<std::string, std::string> contents;

  rescomp::FileReader Reader() const {
    // The reader captures this object by pointer, so it must not be used after the Files it came
    // from is gone.
    return [this](const std::string& path) -> std::optional<Bytes> {
      const auto it = contents.find(path);
      if (it == contents.end()) return std::nullopt;
      return Bytes(it->second.begin(), it->second.end());
    };
  }
};

// Compiles a script as src/app.rc with the other files given. That path is why files beside the
// script are listed under src/ and why the expected messages begin with src/app.rc.
rescomp::Compiled Compile(const std::string& script, std::map<std::string, std::string> more = {},
                          std::vector<std::string> includeDirs = {}) {
  static Files files;
  // The map is static, so it is replaced on each call; otherwise files from an earlier test could
  // satisfy an include that should fail.
  files.contents = std::move(more);
  files.contents["src/app.rc"] = script;
  return rescomp::CompileScript("src/app.rc", includeDirs, files.Reader());
}

// Searches by numeric type and name, and returns null when there is no match. The pointer leads
// into the resources of the given result and is valid only while that result lives. User types
// with a name have type number 0, so they need a search by typeName instead.
const rescomp::Resource* Find(const rescomp::Compiled& c, uint16_t type, rescomp::Name name) {
  for (const rescomp::Resource& r : c.resources) {
    if (r.type == type && r.name == name) return &r;
  }
  return nullptr;
}

rescomp::Name Id(uint16_t id) { return rescomp::Name{"", id}; }
// The text must be in capitals, because the compiler stores names that way: a script's MainMenu is
// found as MAINMENU.
rescomp::Name Named(const char* text) { return rescomp::Name{text, 0}; }

// Little-endian builders for the expected bytes.
struct Expect {
  Bytes b;
  // Appends the low 16 bits, low byte first, and drops the rest: 0x1234 becomes 34 12.
  Expect& W(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // The low word goes first, so 0x00010002 becomes 02 00 01 00.
  Expect& D(uint32_t v) { return W(v & 0xFFFF).W(v >> 16); }
  // Writes UTF-16 with its terminator. An empty string is therefore one zero word, which the
  // templates also use for an absent field.
  Expect& Str(const char16_t* s) {
    for (; *s; ++s) W(*s);
    return W(0);
  }
  // Leaves out the terminator, for string tables, where a count in front gives the length.
  Expect& Chars(const char16_t* s) {
    for (; *s; ++s) W(*s);
    return *this;
  }
  // Pads to a multiple of 4 counted from the start of this builder. A part built on its own and
  // appended later stays aligned only if it is put at a multiple of 4.
  Expect& Align() {
    while (b.size() % 4) b.push_back(0);
    return *this;
  }
};

TEST(RescompScript, ThePreprocessorResolvesIdsFromHeadersAndConditions) {
  // FEATURE is 2, so the first branch is taken and the #error in the skipped #else must stay
  // silent. LOCAL was first 18, the same id as TWICE(IDS_MORE), and becomes 19 after the #undef;
  // keeping the old value would define one string id twice. The C declaration in ids.h must be
  // ignored.
  const rescomp::Compiled out =
      Compile(R"(
#include "ids.h"   // beside the script
#include <more.h>  /* from the include folder */
#define LOCAL (IDS_BASE + 2)
#define TWICE(x) ((x) * 2)
#ifdef IDS_BASE
#  if defined(FEATURE) && FEATURE >= 2 || 0
#    define CHOSEN "feature"
#  elif !defined(FEATURE)
#    define CHOSEN "none"
#  else
#    define CHOSEN "old"
#  endif
#else
#  error not taken
#endif
#undef LOCAL
#define LOCAL (IDS_BASE + 3)
STRINGTABLE
BEGIN
  IDS_BASE, CHOSEN
  LOCAL "local"
  TWICE(IDS_MORE) "twice"
END
)",
              {{"src/ids.h", "#define IDS_BASE 16\n#define FEATURE 2\nint ignored(void);\n"},
               {"inc/more.h", "#ifndef MORE_H\n#define MORE_H\n#define IDS_MORE 9\n#endif\n"}},
              {"inc"});
  ASSERT_TRUE(out.ok) << out.error;
  // Ids 16 and 19 share block 2; id 18 (9 * 2) is in block 2 too.
  const rescomp::Resource* block = Find(out, 6, Id(2));
  ASSERT_NE(block, nullptr);
  Expect e;
  // An id goes to block id / 16 + 1 at slot id % 16, so ids 16, 18 and 19 fill slots 0, 2 and 3 of
  // block 2. The zero after feature is the empty slot of id 17.
  e.W(7).Chars(u"feature").W(0).W(5).Chars(u"twice").W(5).Chars(u"local");
  for (int i = 4; i < 16; ++i) e.W(0);
  EXPECT_EQ(block->bytes, e.b);
  // The files are listed in the order they are read, with ids.h found beside the script and more.h
  // through the include folder.
  EXPECT_EQ(out.files, (std::vector<std::string>{"src/app.rc", "src/ids.h", "inc/more.h"}));
}

TEST(RescompScript, StringTablesAreBlocksOfSixteenCountedUtf16Strings) {
  // \xE9 is é in the ANSI code page; "" is a quote; a second table adds to the first.
  const rescomp::Compiled out = Compile(
      "STRINGTABLE { 1 \"Caf\xE9\" 47 \"say \"\"hi\"\"\\n\" }\n"
      "STRINGTABLE DISCARDABLE BEGIN 2 \"\" 3 \"x\" END\n");
  ASSERT_TRUE(out.ok) << out.error;
  // Only blocks that hold a string are written: 1 for ids 0 to 15 and 3 for ids 32 to 47, but not
  // block 2.
  ASSERT_EQ(out.resources.size(), 2u);
  Expect first;
  // The leading zero is id 0, which no table defines. Id 2 is defined as an empty string and looks
  // the same as an undefined slot: a count of 0.
  first.W(0).W(4).Chars(u"Caf\u00E9").W(0).W(1).Chars(u"x");
  for (int i = 4; i < 16; ++i) first.W(0);
  EXPECT_EQ(Find(out, 6, Id(1))->bytes, first.b);
  Expect third;  // ids 32..47: only 47
  for (int i = 0; i < 15; ++i) third.W(0);
  // The count is taken after escapes are resolved: say, a space, two quotes, hi and a line feed
  // make 9 characters.
  third.W(9).Chars(u"say \"hi\"\n");
  EXPECT_EQ(Find(out, 6, Id(3))->bytes, third.b);
}

// An item is flags, id and text, while a popup has no id and is followed by its own items. MF_END
// (0x80) marks the last item of each level, so it appears twice here: on Exit for the popup and on
// Help for the bar. Options may be separated by spaces or by commas.
TEST(RescompScript, MenusFollowTheMenuTemplateLayout) {
  const rescomp::Compiled out = Compile(R"(
#define IDM_OPEN 101
MainMenu MENU
BEGIN
  POPUP "&File"
  {
    MENUITEM "&Open\tCtrl+O", IDM_OPEN, CHECKED GRAYED
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 102, INACTIVE, MENUBREAK
  }
  MENUITEM "&Help", 103, HELP
END
)");
  ASSERT_TRUE(out.ok) << out.error;
  const rescomp::Resource* menu = Find(out, 4, Named("MAINMENU"));
  ASSERT_NE(menu, nullptr);
  Expect e;
  e.W(0).W(0);                                   // MENUITEMTEMPLATEHEADER
  e.W(0x10).Str(u"&File");                       // MF_POPUP
  e.W(0x09).W(101).Str(u"&Open\tCtrl+O");        // MF_CHECKED | MF_GRAYED
  e.W(0).W(0).Str(u"");                          // separator
  e.W(0x80 | 0x40 | 0x02).W(102).Str(u"E&xit");  // MF_END | MF_MENUBREAK | MF_DISABLED
  e.W(0x80 | 0x4000).W(103).Str(u"&Help");       // MF_END | MF_HELP
  EXPECT_EQ(menu->bytes, e.b);
}

TEST(RescompScript, MenuExItemsAreDwordAlignedWithTypeStateAndHelpIds) {
  const rescomp::Compiled out = Compile(R"(
1 MENUEX
BEGIN
  POPUP "&Edit", 200, 0, 0, 77
  BEGIN
    MENUITEM "&Undo", 201, , 3
    MENUITEM "", , 0x800
  END
  MENUITEM "&Go", 202
END
)");
  ASSERT_TRUE(out.ok) << out.error;
  Expect e;
  // The offset of 4 is counted from the end of the offset field and skips the help id to reach the
  // first item.
  e.W(1).W(4).D(0);                                        // version 1, offset 4, help id
  e.D(0).D(0).D(200).W(0x01).Str(u"&Edit").Align().D(77);  // popup, then its help id
  // The script leaves the type empty between two commas, which stands for 0, so the 3 after it is
  // the state.
  e.D(0).D(3).D(201).W(0).Str(u"&Undo").Align();           // state MFS_GRAYED
  e.D(0x800).D(0).D(0).W(0x80).Str(u"").Align();           // last of the popup
  // Here 0x80 marks the last item and 0x01 a popup. The text ends two bytes past a multiple of 4
  // and nothing is added, as padding goes only between items.
  e.D(0).D(0).D(202).W(0x80).Str(u"&Go");                  // last of the bar
  EXPECT_EQ(Find(out, 4, Id(1))->bytes, e.b);
}

TEST(RescompScript, AcceleratorsAreEightByteEntriesWithTheLastMarked) {
  const rescomp::Compiled out = Compile(R"(
Keys ACCELERATORS
BEGIN
  "^C", 10
  "a", 11, ASCII, ALT
  "q", 12, VIRTKEY, CONTROL, SHIFT
  0x70, 13, VIRTKEY NOINVERT
END
)");
  ASSERT_TRUE(out.ok) << out.error;
  Expect e;
  // Each entry is flags, key, command and a padding word. The caret makes a control character, so
  // ^C is code 3, the position of C in the alphabet, and needs no FCONTROL flag.
  e.W(0x00).W(3).W(10).W(0);
  e.W(0x10).W('a').W(11).W(0);                 // FALT
  e.W(0x01 | 0x08 | 0x04).W('Q').W(12).W(0);   // FVIRTKEY | FCONTROL | FSHIFT; the capital's code
  e.W(0x80 | 0x01 | 0x02).W(0x70).W(13).W(0);  // last, FVIRTKEY | FNOINVERT
  EXPECT_EQ(Find(out, 9, Named("KEYS"))->bytes, e.b);
}

TEST(RescompScript, DataBlocksAndFilesOfRcdataAndUserTypes) {
  const rescomp::Compiled out = Compile(R"(
1 RCDATA BEGIN 1, 0x10000L, "ab", L"c", -1 END
Blob MyType "data/blob.bin"
2 300 { 7 }
)",
                                        {{"src/data/blob.bin", std::string("\x00\xFF\x01", 3)}});
  ASSERT_TRUE(out.ok) << out.error;
  // A plain number takes 2 bytes and one with an L suffix takes 4. A plain string gives single
  // bytes and an L string UTF-16, neither with a terminator, and -1 is stored as FF FF.
  EXPECT_EQ(Find(out, 10, Id(1))->bytes, (Bytes{1, 0, 0, 0, 1, 0, 'a', 'b', 'c', 0, 0xFF, 0xFF}));
  const rescomp::Resource* blob = nullptr;
  // Find compares only numeric types, so the resource of type MYTYPE is looked up by its type name
  // here.
  for (const rescomp::Resource& r : out.resources) {
    if (r.typeName == "MYTYPE" && r.name == Named("BLOB")) blob = &r;
  }
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->type, 0);
  EXPECT_EQ(blob->bytes, (Bytes{0x00, 0xFF, 0x01}));
  EXPECT_EQ(Find(out, 300, Id(2))->bytes, (Bytes{7, 0}));
  // A user-typed resource registers its type by name.
  const std::string source = rescomp::GenerateSource(out.resources);
  EXPECT_NE(source.find("{\"MYTYPE\", 0, \"BLOB\", 0,"), std::string::npos);

  // A file name with a line break cannot end the comment that names it.
  const rescomp::Compiled odd = Compile("3 RCDATA \"a\\nint x;\"\n", {{"src/a\nint x;", "z"}});
  ASSERT_TRUE(odd.ok) << odd.error;
  EXPECT_EQ(rescomp::GenerateSource(odd.resources).find("\nint x;"), std::string::npos);
}

TEST(RescompScript, DialogsFollowTheDlgTemplateLayout) {
  const rescomp::Compiled out = Compile(R"(
About DIALOG 10, 20, 200, 100
STYLE WS_POPUP_ | 0x0800
CAPTION "About"
FONT 8, "Sans"
MENU MainMenu
BEGIN
  LTEXT "Hi", -1, 1, 2, 3, 4
  PUSHBUTTON "OK", 1, 5, 6, 7, 8, NOT 0x00010000 | 0x08000000
  CONTROL "", 5, "MyClass", 0x1, 9, 10, 11, 12, 0x200
  ICON 7, 6, 1, 1
END
)",
                                        {});
  // WS_POPUP_ is not defined: the script fails, naming the line.
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "src/app.rc:3: \"WS_POPUP_\" is not defined");

  const rescomp::Compiled good = Compile(R"(
#define WS_POPUP 0x80000000L
About DIALOG 10, 20, 200, 100
STYLE WS_POPUP | 0x0800
CAPTION "About"
FONT 8, "Sans"
MENU MainMenu
BEGIN
  LTEXT "Hi", -1, 1, 2, 3, 4
  PUSHBUTTON "OK", 1, 5, 6, 7, 8, NOT 0x00010000 | 0x08000000
  CONTROL "", 5, "MyClass", 0x1, 9, 10, 11, 12, 0x200
  ICON 7, 6, 1, 1
END
)");
  ASSERT_TRUE(good.ok) << good.error;
  Expect e;
  // WS_POPUP | DS_MODALFRAME(0x80)... here 0x800 | WS_CAPTION | DS_SETFONT.
  e.D(0x80000000u | 0x0800 | 0x00C00000 | 0x40).D(0).W(4).W(10).W(20).W(200).W(100);
  // The fields are menu, window class, title and font. The menu name is put in capitals like any
  // resource name, the zero word means the default class, and the title keeps its case.
  e.Str(u"MAINMENU").W(0).Str(u"About").W(8).Str(u"Sans");
  // LTEXT: WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, id -1, static.
  e.Align().D(0x50020000).D(0).W(1).W(2).W(3).W(4).W(0xFFFF).W(0xFFFF).W(0x82).Str(u"Hi").W(0);
  // PUSHBUTTON without its WS_TABSTOP, plus WS_DISABLED.
  e.Align().D(0x58000000).D(0).W(5).W(6).W(7).W(8).W(1).W(0xFFFF).W(0x80).Str(u"OK").W(0);
  // A class that is not predefined is written as a string. The predefined ones are 0xFFFF and an
  // atom, such as 0x80 for a button and 0x82 for a static control. The last word of each item is
  // the size of its creation data, none here.
  e.Align().D(0x50000001).D(0x200).W(9).W(10).W(11).W(12).W(5).Str(u"MyClass").Str(u"").W(0);
  // ICON: SS_ICON, the picture by ordinal, no size.
  e.Align().D(0x50000003).D(0).W(1).W(1).W(0).W(0).W(6).W(0xFFFF).W(0x82).W(0xFFFF).W(7).W(0);
  EXPECT_EQ(Find(good, 5, Named("ABOUT"))->bytes, e.b);
}

TEST(RescompScript, DialogExWritesTheExtendedTemplateAndEveryControlsDefaultStyle) {
  const rescomp::Compiled out = Compile(R"(
2 DIALOGEX 0, 0, 50, 40, 99
EXSTYLE 0x8
FONT 9, "Mono", 700, 1, 0
BEGIN
  LTEXT "", 1, 0, 0, 1, 1
  RTEXT "", 2, 0, 0, 1, 1
  CTEXT "", 3, 0, 0, 1, 1
  PUSHBUTTON "", 4, 0, 0, 1, 1
  DEFPUSHBUTTON "", 5, 0, 0, 1, 1
  GROUPBOX "", 6, 0, 0, 1, 1
  CHECKBOX "", 7, 0, 0, 1, 1
  AUTOCHECKBOX "", 8, 0, 0, 1, 1
  RADIOBUTTON "", 9, 0, 0, 1, 1
  AUTORADIOBUTTON "", 10, 0, 0, 1, 1
  EDITTEXT 11, 0, 0, 1, 1
  LISTBOX 12, 0, 0, 1, 1
  COMBOBOX 13, 0, 0, 1, 1
  SCROLLBAR 14, 0, 0, 1, 1
  ICON "APP", 15, 0, 0
  CONTROL "x", 16, BUTTON, 0x3, 0, 0, 1, 1, 0, 42
END
)");
  ASSERT_TRUE(out.ok) << out.error;
  const Bytes& bytes = Find(out, 5, Id(2))->bytes;
  // The extended header starts with version 1 and the mark 0xFFFF, and it puts the extended style
  // before the style, the reverse of the plain template. The 16 is the number of controls.
  Expect head;
  // Default style WS_POPUP | WS_BORDER | WS_SYSMENU, plus DS_SETFONT.
  head.W(1).W(0xFFFF).D(99).D(0x8).D(0x80880000u | 0x40).W(16).W(0).W(0).W(50).W(40);
  // Italic and character set are single bytes in the extended font record, so they bypass W, which
  // writes two.
  head.W(0).W(0).W(0).W(9).W(700).b.push_back(1);
  head.b.push_back(0);
  head.Str(u"Mono");
  ASSERT_GE(bytes.size(), head.b.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.b.size())), head.b);

  // Expected style and class atom for each control, in the order of the script. The script numbers
  // its controls from 1 in that same order, so item i must have id i + 1.
  struct Item {
    uint32_t style;
    uint16_t atom;
  };
  // The documented defaults, each with WS_CHILD | WS_VISIBLE.
  const Item items[] = {
      {0x50020000, 0x82}, {0x50020002, 0x82}, {0x50020001, 0x82}, {0x50010000, 0x80},
      {0x50010001, 0x80}, {0x50000007, 0x80}, {0x50010002, 0x80}, {0x50010003, 0x80},
      {0x50010004, 0x80}, {0x50010009, 0x80}, {0x50810000, 0x81}, {0x50800001, 0x83},
      {0x50010001, 0x85}, {0x50000000, 0x84}, {0x50000003, 0x82}, {0x50000003, 0x80},
  };
  size_t offset = head.b.size();
  for (size_t i = 0; i < std::size(items); ++i) {
    // Items start at multiples of 4. The header is 48 bytes and a control without text takes 32,
    // so the ICON at index 14 starts at 496; with its text APP it ends at 534, and the next item
    // starts at 536.
    offset = (offset + 3) & ~size_t{3};
    // Checks that the fixed part is present before it is read: 24 bytes up to the class, then the
    // 4 bytes of 0xFFFF and the atom.
    ASSERT_LE(offset + 24 + 4, bytes.size()) << i;
    auto d = [&](size_t at) {
      return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   uint32_t{bytes[at + 3]} << 24);
    };
    auto w = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(d(offset), i == 15 ? 42u : 0u) << "help id of item " << i;
    EXPECT_EQ(d(offset + 8), items[i].style) << "style of item " << i;
    EXPECT_EQ(d(offset + 20), i + 1) << "id of item " << i;
    EXPECT_EQ(w(offset + 24), 0xFFFFu) << i;
    EXPECT_EQ(w(offset + 26), items[i].atom) << "class of item " << i;
    offset += 28;
    // The title: a string (skipped to its terminator), then the creation data count.
    while (w(offset) != 0) offset += 2;
    offset += 2;
    EXPECT_EQ(w(offset), 0u);
    offset += 2;
  }
  // The last item ends the resource, with no padding behind it.
  EXPECT_EQ(offset, bytes.size());
}

TEST(RescompScript, VersionInfoIsATreeOfLengthPrefixedNodes) {
  const rescomp::Compiled out = Compile(R"(
1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 5,6
FILEOS 0x40004
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "ProductName", "Vel"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1252
  END
END
)");
  ASSERT_TRUE(out.ok) << out.error;
  // The tree is built from the leaves up, because a node's length covers its children. Each node
  // is length, value length, type (1 for text, 0 for binary), key, padding and then the value or
  // children.
  Expect value;
  value.W(0).W(4).W(1).Str(u"ProductName").Align().Str(u"Vel");  // 4 characters with the terminator
  // One byte is enough for the length while a node is under 256 bytes; this one has 40, the table
  // 64 and the string block 100. Longer test strings would need the high byte as well.
  value.b[0] = static_cast<uint8_t>(value.b.size());
  Expect table;
  table.W(0).W(0).W(1).Str(u"040904E4").Align();
  table.b.insert(table.b.end(), value.b.begin(), value.b.end());
  table.b[0] = static_cast<uint8_t>(table.b.size());
  Expect strings;
  strings.W(0).W(0).W(1).Str(u"StringFileInfo").Align();
  strings.b.insert(strings.b.end(), table.b.begin(), table.b.end());
  strings.b[0] = static_cast<uint8_t>(strings.b.size());
  Expect translation;
  // The value length of binary data is in bytes, 4 for the two words, whereas for text it is in
  // characters.
  translation.W(0).W(4).W(0).Str(u"Translation").Align().W(0x409).W(1252);
  translation.b[0] = static_cast<uint8_t>(translation.b.size());
  Expect vars;
  vars.W(0).W(0).W(1).Str(u"VarFileInfo").Align();
  vars.b.insert(vars.b.end(), translation.b.begin(), translation.b.end());
  vars.b[0] = static_cast<uint8_t>(vars.b.size());

  Expect root;
  root.W(0).W(52).W(0).Str(u"VS_VERSION_INFO").Align();
  // VS_FIXEDFILEINFO is 13 double words, the 52 given above. Version parts are packed in pairs
  // with the first in the high word, so 1,2,3,4 becomes 0x00010002 and 0x00030004; the two parts
  // missing from 5,6 count as 0.
  root.D(0xFEEF04BD).D(0x00010000).D(0x00010002).D(0x00030004).D(0x00050006).D(0);
  root.D(0).D(0).D(0x40004).D(0).D(0).D(0).D(0);
  root.Align();
  root.b.insert(root.b.end(), strings.b.begin(), strings.b.end());
  root.Align();
  root.b.insert(root.b.end(), vars.b.begin(), vars.b.end());
  root.W(0);
  root.b.resize(root.b.size() - 2);
  root.b[0] = static_cast<uint8_t>(root.b.size());
  // The root is 260 bytes long, 0x0104, so unlike the nodes inside it it needs both length bytes.
  root.b[1] = static_cast<uint8_t>(root.b.size() >> 8);
  EXPECT_EQ(Find(out, 16, Id(1))->bytes, root.b);
}

TEST(RescompScript, MalformedScriptsFailWithTheFileTheLineAndTheReason) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"1 MENU\nBEGIN\n  MENUITEM \"x\" 5\nEND\n", "src/app.rc:3: expected ',' but found \"5\""},
      {"1 MENU\nBEGIN\n  MENUITEM \"x\", 5\n", "src/app.rc:3: missing END at the end of the file"},
      {"1 MENU BEGIN POPUP \"p\" BEGIN END END\n", "src/app.rc:1: a POPUP needs at least one item"},
      {"1 MENUEX BEGIN POPUP \"p\" BEGIN END END\n", "src/app.rc:1: a POPUP needs at least one item"},
      {"\n1 MENU BEGIN END\n", "src/app.rc:2: a MENU needs at least one item"},
      {"\n\nSTRINGTABLE BEGIN 1 \"a\" 1 \"b\" END", "src/app.rc:3: string id 1 is defined twice"},
      {"#include \"missing.h\"\n", "src/app.rc:1: cannot find the include file \"missing.h\""},
      {"#include \"bad.h\"\n", "src/bad.h:2: #if without #endif"},
      {"#if 1\n#else\n#else\n#endif\n", "src/app.rc:3: #else after #else"},
      {"#endif\n", "src/app.rc:1: #endif without #if"},
      {"#if 1 / 0\n#endif\n", "src/app.rc:1: division by zero in #if expression"},
      {"#bogus\n", "src/app.rc:1: unknown directive #bogus"},
      {"#error stop here\n", "src/app.rc:1: #error stop here"},
      {"/* open\n\n", "src/app.rc:1: unterminated comment"},
      {"1 RCDATA BEGIN \"abc END\n", "src/app.rc:1: unterminated string"},
      {"1 BITMAP \"none.bmp\"\n", "src/app.rc:1: cannot find the file \"none.bmp\""},
      {"1 BITMAP \"bad.bmp\"\n", "src/app.rc:1: src/bad.bmp: not a valid BMP file: file header truncated"},
      {"1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "src/app.rc:2: resource RCDATA 1 is defined twice"},
      {"0 RCDATA { 1 }\n", "src/app.rc:1: resource id 0 is not between 1 and 65535"},
      {"1 ACCELERATORS BEGIN \"ab\", 1 END\n",
       "src/app.rc:1: accelerator key \"ab\" is not one character or \"^\" and a letter"},
      {"1 ACCELERATORS BEGIN \"^C\", 1, VIRTKEY END\n",
       "src/app.rc:1: a control character (\"^\") cannot be a VIRTKEY accelerator"},
      {"1 ACCELERATORS BEGIN \"a\", 1, FAST END\n",
       "src/app.rc:1: expected an accelerator option (ASCII, VIRTKEY, NOINVERT, ALT, SHIFT or CONTROL) but found "
       "\"FAST\""},
      {"1 DIALOG 0, 0, 10\nBEGIN END\n", "src/app.rc:2: expected ',' but found \"BEGIN\""},
      {"1 DIALOG 0, 0, 10, 70000 BEGIN END\n", "src/app.rc:1: coordinate 70000 does not fit in 16 bits"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n",
       "src/app.rc:3: expected a control statement or END but found \"BUTTONX\""},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1, 0, 0, 5\nEND\n",
       "src/app.rc:3: a help id needs DIALOGEX"},
      {"1 VERSIONINFO BEGIN VALUE \"a\", \"b\", 1 END\n", "src/app.rc:1: a VALUE holds strings or numbers, not both"},
      {"1 VERSIONINFO BEGIN VALUE \"a\",", "src/app.rc:1: expected a string or a number before the end of the file"},
      {"#define F(a, b) a\n1 RCDATA { F(1) }\n", "src/app.rc:2: F takes 2 arguments"},
      {std::string("1 MENU\nBEGIN\n  MENUITEM \"a") + '\0' + "b\", 5\nEND\n",
       "src/app.rc:3: this text cannot contain a zero character"},
      {"1 DIALOG 0, 0, 10, 10\nCAPTION \"x\\0y\"\nBEGIN END\n",
       "src/app.rc:2: this text cannot contain a zero character"},
  };
  for (const Case& c : cases) {
    const rescomp::Compiled out = Compile(c.script, {{"src/bad.h", "#define A 1\n#ifdef A\n"}, {"src/bad.bmp", "BM"}});
    EXPECT_FALSE(out.ok) << c.script;
    EXPECT_EQ(out.error, c.error) << c.script;
  }
}

TEST(RescompScript, HostileScriptsStopWithAMessage) {
  // Deep nesting would exhaust the stack, doubling macros the memory, an include of
  // itself would never end.
  std::string doubling;
  for (int i = 0; i < 40; ++i)
    doubling += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " M" + std::to_string(i + 1) + "\n";
  doubling += "1 RCDATA { M0 }\n";
  struct Case {
    std::string script;
    std::string error;
  };
  // The 300 levels only need to be beyond the compiler's nesting limits; the parenthesis and the
  // minus sign test the #if parser and the statement parser separately.
  const Case cases[] = {
      {"#if " + std::string(300, '(') + "1" + std::string(300, ')') + "\n#endif\n",
       "src/app.rc:1: #if expression nested too deeply"},
      {"1 RCDATA { " + std::string(300, '-') + "1 }\n", "src/app.rc:1: expression nested too deeply"},
      {doubling, "src/app.rc:41: macro expansion too large"},
      {"#include \"app.rc\"\n", "src/app.rc:1: #include nested too deeply"},
  };
  for (const Case& c : cases) {
    const rescomp::Compiled out = Compile(c.script);
    EXPECT_EQ(out.error, c.error);
  }
}

TEST(RescompScript, PicturesFromScriptsAndCursorFiles) {
  // A 1x1 cursor: CUR directory (type 2) with the hot spot (3, 4), then a 32-bit image.
  Bytes image;
  auto d = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  d(40), d(1), d(2), d(1 | 32 << 16), d(0), d(0), d(0), d(0), d(0), d(0), d(0);  // BITMAPINFOHEADER
  d(0x00FF0000);                                                                 // the pixel
  d(0);                                                                          // the mask row
  // The first 6 bytes are the directory header and the next 8 the start of its one entry: width,
  // height, two zero bytes and the hot spot as two words. Size and offset follow, and the image
  // starts at 22, which is 6 + 16.
  Bytes cur = {0, 0, 2, 0, 1, 0, 1, 1, 0, 0, 3, 0, 4, 0};
  for (int i = 0; i < 4; ++i) cur.push_back(static_cast<uint8_t>(image.size() >> (8 * i)));
  cur.insert(cur.end(), {22, 0, 0, 0});
  cur.insert(cur.end(), image.begin(), image.end());

  const rescomp::Compiled out =
      Compile("Hand CURSOR \"hand.cur\"\n", {{"src/hand.cur", std::string(cur.begin(), cur.end())}});
  ASSERT_TRUE(out.ok) << out.error;
  ASSERT_EQ(out.resources.size(), 2u);
  const rescomp::Resource* one = Find(out, 1, Id(1));
  ASSERT_NE(one, nullptr);
  // The hot spot moves from the file's directory to the front of the cursor resource, as two words
  // before the image.
  Bytes expected = {3, 0, 4, 0};
  expected.insert(expected.end(), image.begin(), image.end());
  EXPECT_EQ(one->bytes, expected);
  Expect group;
  // After the header (0, type 2, one entry) come width 1 and height 2, doubled because a cursor's
  // height counts the mask too, then planes, bits, size and id. The size includes the 4 bytes of
  // the hot spot, and id 1 points to the cursor resource found above.
  group.W(0).W(2).W(1).W(1).W(2).W(1).W(32).D(static_cast<uint32_t>(expected.size())).W(1);
  EXPECT_EQ(Find(out, 12, Named("HAND"))->bytes, group.b);
}

}  // namespace
