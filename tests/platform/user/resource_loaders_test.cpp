// The loaders of script resources: LoadMenuA and LoadMenuIndirectA, LoadStringA,
// LoadAcceleratorsA with TranslateAcceleratorA, LoadIconA and LoadCursorA. The
// resources come from scripts compiled by the resource compiler and registered as the
// program's; what the loaders give is checked against what the scripts say.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "kernel/resource_table.h"
#include "script.h"
#include "user_fixture.h"
#include "win32.h"

namespace {

using usertest::UserTest;

// Compiles a script and registers its resources for the test's lifetime.
class ScriptResources {
 public:
  // Keeps the files in a member and adds the script under the name "t.rc", replacing an entry the
  // caller gave that name. A script that doesn't compile is reported as a test failure, but the
  // constructor still registers whatever resources came out.
  explicit ScriptResources(const std::string& script, std::map<std::string, std::string> files = {}) {
    files_ = std::move(files);
    files_["t.rc"] = script;
    // Answers from the map alone, so a file that a script names must be passed in files. A name
    // not in the map gives nullopt, not an empty file.
    const rescomp::FileReader read = [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
      const auto it = files_.find(path);
      if (it == files_.end()) return std::nullopt;
      return std::vector<uint8_t>(it->second.begin(), it->second.end());
    };
    compiled_ = rescomp::CompileScript("t.rc", {}, read);
    EXPECT_TRUE(compiled_.ok) << compiled_.error;
    // The entries hold pointers into the strings and bytes of compiled_, not copies, so compiled_
    // must stay unchanged while they are registered. A null text pointer means that the number
    // beside it identifies the type or name.
    for (const rescomp::Resource& r : compiled_.resources) {
      entries_.push_back(kernel::ResourceEntry{r.typeName.empty() ? nullptr : r.typeName.c_str(), r.type,
                                               r.name.text.empty() ? nullptr : r.name.text.c_str(), r.name.id,
                                               r.bytes.data(), static_cast<uint32_t>(r.bytes.size())});
    }
    // Registered only once the vector is complete, since a later push_back could move the array.
    // The destructor passes the same pointer to name the table it removes.
    kernel::RegisterResources(entries_.data(), entries_.size());
  }
  // The body runs before the members are destroyed, so the table is withdrawn while the bytes it
  // points to still exist.
  ~ScriptResources() { kernel::UnregisterResources(entries_.data()); }
  // A copy's entries would point into the source object's strings, and its destructor would
  // unregister an array that was never registered.
  ScriptResources(const ScriptResources&) = delete;
  ScriptResources& operator=(const ScriptResources&) = delete;

 private:
  std::map<std::string, std::string> files_;
  rescomp::Compiled compiled_;
  std::vector<kernel::ResourceEntry> entries_;
};

// The window system's tests run on the headless host.
class ResourceLoaders : public UserTest {};

// Holds a key down (or lets it go) in the state that GetKeyState reads.
void SetKey(int vk, bool down) {
  // Reads the whole state and writes it back with one byte changed, so other held keys stay as
  // they were. 0x80 is the bit for a key that is down; the toggle bit is cleared either way.
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[vk] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

struct Item {
  std::string text;
  UINT id;
  UINT type;
  UINT state;
  bool popup;
};

// Looks the item up by position, because separators and MENU popups have no id of their own to
// search for. Text is cut to 63 characters and a terminator. If the call fails, the test records
// it and gets an item with empty text and zero fields.
Item ItemAt(HMENU menu, int pos) {
  char buffer[64] = {};
  MENUITEMINFOA m{};
  m.cbSize = sizeof m;
  m.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
  m.dwTypeData = buffer;
  m.cch = sizeof buffer;
  EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &m));
  return Item{buffer, m.wID, m.fType, m.fState, m.hSubMenu != nullptr};
}

// A raw string, so that escapes such as \t and \xE9 reach the resource compiler unprocessed. The
// MENU form sets options by keyword, while the MENUEX form gives type and state as numbers: 0x200
// with 0x8 is a checked radio item and 0x800 a separator.
const char kMenus[] = R"(
#define IDM_OPEN 101
#define IDM_EXIT 102
Main MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open\tCtrl+O", IDM_OPEN, CHECKED
    MENUITEM SEPARATOR
    POPUP "&Recent"
    BEGIN
      MENUITEM "One", 110, GRAYED
    END
    MENUITEM "E&xit", IDM_EXIT, MENUBREAK
  END
  MENUITEM "&Help", 103, HELP
END
7 MENUEX
BEGIN
  POPUP "&View", 200
  BEGIN
    MENUITEM "&Zoom\xE9", 201, 0x200, 0x8
    MENUITEM "", 0, 0x800
  END
END
)";

TEST_F(ResourceLoaders, LoadMenuBuildsTheScriptsMenus) {
  const ScriptResources resources(kMenus);
  // The script spells the name "Main"; the lower-case request shows that names match regardless of
  // case.
  const HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "main");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  const Item file = ItemAt(menu, 0);
  EXPECT_EQ(file.text, "&File");
  EXPECT_TRUE(file.popup);
  const Item help = ItemAt(menu, 1);
  EXPECT_EQ(help.text, "&Help");
  EXPECT_EQ(help.id, 103u);
  // The HELP keyword of the script arrives as the right-justify type bit.
  EXPECT_EQ(help.type & MFT_RIGHTJUSTIFY, static_cast<UINT>(MFT_RIGHTJUSTIFY));

  const HMENU popup = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  const Item open = ItemAt(popup, 0);
  EXPECT_EQ(open.text, "&Open\tCtrl+O");
  EXPECT_EQ(open.id, 101u);
  EXPECT_EQ(open.state & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
  EXPECT_EQ(ItemAt(popup, 1).type & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
  const HMENU recent = GetSubMenu(popup, 2);
  ASSERT_EQ(GetMenuItemCount(recent), 1);
  // MFS_GRAYED covers two bits, MF_GRAYED (1) and MF_DISABLED (2). The script's GRAYED must set
  // only the first, so the masked state is 1 and not 3.
  EXPECT_EQ(ItemAt(recent, 0).state & MFS_GRAYED, static_cast<UINT>(MF_GRAYED));
  const Item exit = ItemAt(popup, 3);
  EXPECT_EQ(exit.id, 102u);
  EXPECT_EQ(exit.type & MFT_MENUBREAK, static_cast<UINT>(MFT_MENUBREAK));
  // Destroying the bar also destroys its submenus, so popup and recent need no calls of their own
  // and must not be used after this.
  EXPECT_TRUE(DestroyMenu(menu));

  const HMENU ex = LoadMenuA(nullptr, MAKEINTRESOURCEA(7));
  ASSERT_NE(ex, nullptr);
  ASSERT_EQ(GetMenuItemCount(ex), 1);
  EXPECT_EQ(ItemAt(ex, 0).id, 200u);
  const HMENU view = GetSubMenu(ex, 0);
  ASSERT_EQ(GetMenuItemCount(view), 2);
  const Item zoom = ItemAt(view, 0);
  EXPECT_EQ(zoom.text, "&Zoom\xE9");  // back in the ANSI code page
  // Compared without a mask, unlike the items of the first menu: the type and state numbers of a
  // MENUEX item must come through with no bit added or lost.
  EXPECT_EQ(zoom.type, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(zoom.state, static_cast<UINT>(MFS_CHECKED));
  EXPECT_EQ(ItemAt(view, 1).type, static_cast<UINT>(MFT_SEPARATOR));
  DestroyMenu(ex);

  // Clears the error first, so that the code read below can only come from the failed load.
  SetLastError(0);
  EXPECT_EQ(LoadMenuA(nullptr, "nothing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// A window that is not a child and is given no menu gets its class's menu, a copy of
// its own; a menu given to CreateWindowExA wins, and a child never gets one.
TEST_F(ResourceLoaders, WindowsWithoutAMenuOfTheirOwnGetTheClassMenu) {
  const ScriptResources resources(kMenus);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszMenuName = "Main";
  wc.lpszClassName = "WithClassMenu";
  ASSERT_NE(RegisterClassExA(&wc), 0);

  const HWND first =
      CreateWindowExA(0, "WithClassMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, instance, nullptr);
  const HWND second = CreateWindowExA(0, "WithClassMenu", "", WS_POPUP | WS_CAPTION, 0, 0, 300, 200, nullptr, nullptr,
                                      instance, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const HMENU menu = GetMenu(first);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(ItemAt(menu, 0).text, "&File");
  EXPECT_NE(GetMenu(second), nullptr);
  EXPECT_NE(GetMenu(second), menu);
  // The bar takes its height from the client area: 200 less the frame, the caption
  // and the bar.
  RECT client{};
  GetClientRect(first, &client);
  // The frame is taken off twice, for the top and bottom edges. Client rectangles start at 0, so
  // bottom is the height.
  EXPECT_EQ(client.bottom,
            200 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU));

  const HMENU own = CreateMenu();
  AppendMenuA(own, MF_STRING, 1, "Own");
  const HWND given =
      CreateWindowExA(0, "WithClassMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, own, instance, nullptr);
  EXPECT_EQ(GetMenu(given), own);
  // For a WS_CHILD window the menu argument is the control's id, so the 7 is a plain number in a
  // handle's type.
  const HWND child = CreateWindowExA(0, "WithClassMenu", "", WS_CHILD, 0, 0, 50, 50, first, reinterpret_cast<HMENU>(7),
                                     instance, nullptr);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  // With no id given the value must stay 0. Had the class menu been loaded for the child, its
  // handle would show up here as the id.
  const HWND childWithoutId =
      CreateWindowExA(0, "WithClassMenu", "", WS_CHILD, 0, 0, 50, 50, first, nullptr, instance, nullptr);
  EXPECT_EQ(GetDlgCtrlID(childWithoutId), 0);

  // Fetched while the window exists, since its menu can't be asked for afterwards. The loop then
  // destroys the children before first, their parent, which would otherwise take them with it.
  const HMENU secondMenu = GetMenu(second);
  for (HWND h : {child, childWithoutId, first, second, given}) DestroyWindow(h);
  DestroyMenu(menu);
  DestroyMenu(secondMenu);
  DestroyMenu(own);
  // Succeeds only when no window of the class is left, so it has to follow the loop above.
  EXPECT_TRUE(UnregisterClassA("WithClassMenu", instance));
}

TEST_F(ResourceLoaders, LoadMenuIndirectReadsATemplateAndLoadMenuStopsAtTheResourcesEnd) {
  // MENUITEMTEMPLATEHEADER, then "A" (id 5) and, last (MF_END 0x80), "B" (id 6, grey).
  const WORD standard[] = {0, 0, 0, 5, 'A', 0, 0x80 | MF_GRAYED, 6, 'B', 0};
  const HMENU menu = LoadMenuIndirectA(standard);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(ItemAt(menu, 0).text, "A");
  EXPECT_EQ(ItemAt(menu, 1).id, 6u);
  EXPECT_EQ(ItemAt(menu, 1).state & MFS_GRAYED, static_cast<UINT>(MF_GRAYED));
  DestroyMenu(menu);

  // The same items without MF_END, and a version the platform does not have: the
  // resource's size ends the first, the header refuses the second.
  alignas(4) static const uint8_t kUnended[] = {0, 0, 0, 0, 0, 0, 5, 0, 'A', 0, 0, 0};
  // The item here does carry MF_END (0x80), so the version word 2 is the only reason for the load
  // to fail.
  alignas(4) static const uint8_t kVersion[] = {2, 0, 0, 0, 0x80, 0, 5, 0, 'A', 0, 0, 0};
  const kernel::ResourceEntry table[] = {{nullptr, 4, "UNENDED", 0, kUnended, sizeof kUnended},
                                         {nullptr, 4, "VERSION", 0, kVersion, sizeof kVersion}};
  kernel::RegisterResources(table, std::size(table));
  EXPECT_EQ(LoadMenuA(nullptr, "unended"), nullptr);
  EXPECT_EQ(LoadMenuA(nullptr, "version"), nullptr);
  // The table is a local array, so it must be unregistered before the test returns.
  kernel::UnregisterResources(table);
  EXPECT_EQ(LoadMenuIndirectA(nullptr), nullptr);
}

TEST_F(ResourceLoaders, LoadStringCopiesTruncatesAndCounts) {
  const ScriptResources resources(R"(
STRINGTABLE
BEGIN
  1 "Hello"
  17 "caf\xE9 \x80"
  18 ""
END
)");
  char buffer[32];
  struct Case {
    UINT id;
    int size;
    int result;
    const char* text;
  };
  // Strings are stored in blocks of 16, and id n is in block n / 16 + 1. So 17 and 18 are in block
  // 2, id 2 is an unused place in block 1 beside "Hello", and 40 would need block 3, which the
  // script doesn't create.
  const Case cases[] = {
      {1, 16, 5, "Hello"}, {1, 6, 5, "Hello"},          {1, 5, 4, "Hell"},  // truncated, with its terminator
      {1, 1, 0, ""},       {17, 16, 6, "caf\xE9 \x80"},  // U+00E9 and U+20AC back in the ANSI code page
      {18, 16, 0, ""},                                   // an empty string loads as nothing
      {2, 16, 0, ""},                                    // in a block that exists, not in the table
      {40, 16, 0, ""},                                   // no block at all
  };
  for (const Case& c : cases) {
    // The filler makes stray writes visible: buffer[c.size] must still be 'x'. It also proves that
    // the empty results write a terminator, as the text would otherwise begin with 'x'. The sizes
    // stay below 32, which keeps that index inside the buffer.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(nullptr, c.id, buffer, c.size), c.result) << c.id << " " << c.size;
    EXPECT_STREQ(buffer, c.text) << c.id << " " << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
  }
  // The A function has no pointer form: a size of 0 fails and writes nothing.
  std::memset(buffer, 'x', sizeof buffer);
  SetLastError(0);
  EXPECT_EQ(LoadStringA(nullptr, 1, buffer, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(LoadStringA(nullptr, 1, nullptr, 16), 0);
}

TEST_F(ResourceLoaders, LoadStringRefusesABlockWhoseCountsRunPastItsEnd) {
  // Block 1: string 0 claims 100 characters in a 6-byte resource.
  alignas(4) static const uint8_t kBroken[] = {100, 0, 'a', 0, 'b', 0};
  const kernel::ResourceEntry table[] = {{nullptr, 6, nullptr, 1, kBroken, sizeof kBroken}};
  kernel::RegisterResources(table, std::size(table));
  char buffer[8];
  EXPECT_EQ(LoadStringA(nullptr, 0, buffer, 8), 0);
  // String 3 is reached by stepping over strings 0 to 2, so the bad count of string 0 must also
  // stop a search that only passes it.
  EXPECT_EQ(LoadStringA(nullptr, 3, buffer, 8), 0);
  kernel::UnregisterResources(table);
}

// "^N" is the control character 'N' - 0x40 = 14 and matches WM_CHAR. The VIRTKEY entries match
// key-down messages: 0x70 is VK_F1, 0x73 is VK_F4, and the command 0xF060 is SC_CLOSE.
const char kKeys[] = R"(
Keys ACCELERATORS
BEGIN
  "^N", 301
  "q", 302, VIRTKEY, CONTROL
  0x70, 303, VIRTKEY, SHIFT, NOINVERT
  "x", 304, VIRTKEY, ALT
  0x73, 0xF060, VIRTKEY, ALT
  "o", 101, VIRTKEY, CONTROL
  "g", 110, VIRTKEY, CONTROL
END
)";

// Bit 29 of lParam is the context code, set while Alt is held. Alt therefore travels in the
// message, whereas the tests supply Ctrl and Shift through SetKey.
MSG KeyMessage(HWND hwnd, UINT message, WPARAM key, bool alt = false) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = key;
  msg.lParam = alt ? (1 << 29) : 0;
  return msg;
}

// Empties the thread's queue without waiting. TranslateMessage is not called, so no WM_CHAR is
// made from key messages.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST_F(ResourceLoaders, LoadedTablesMatchKeysAndSendCommands) {
  const ScriptResources resources(kKeys);
  const HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), "keys");
  ASSERT_NE(accel, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, "KEYS"), accel);  // loaded tables are shared
  ACCEL copy[8];
  // A null buffer asks for the number of entries. The next call offers room for 8 and must still
  // report 7.
  ASSERT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), 7);
  ASSERT_EQ(CopyAcceleratorTableA(accel, copy, 8), 7);
  EXPECT_EQ(copy[0].fVirt, 0);
  EXPECT_EQ(copy[0].key, 14);  // Ctrl+N's character
  EXPECT_EQ(copy[1].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(copy[1].key, 'Q');

  const HWND hwnd = ShownTop();
  SetFocus(hwnd);
  Pump();
  // SC_CLOSE would close the window: the test only records it.
  SetHook([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_SYSCOMMAND) return 0;
    return std::nullopt;
  });
  ClearLog();
  struct Case {
    MSG msg;
    UINT ctrlOrShift;  // held while translating
    int translated;
    UINT sent;
    WPARAM wParam;
  };
  // The high word 1 in the expected wParam marks a command that came from an accelerator. A sent
  // value of 0 means that neither WM_COMMAND nor WM_SYSCOMMAND may arrive.
  const Case cases[] = {
      {KeyMessage(hwnd, WM_CHAR, 14), 0, 1, WM_COMMAND, MAKEWPARAM(301, 1)},
      {KeyMessage(hwnd, WM_KEYDOWN, 'N'), 0, 0, 0, 0},  // the ASCII entry wants WM_CHAR
      {KeyMessage(hwnd, WM_KEYDOWN, 'Q'), VK_CONTROL, 1, WM_COMMAND, MAKEWPARAM(302, 1)},
      {KeyMessage(hwnd, WM_KEYDOWN, 'Q'), 0, 0, 0, 0},  // without Ctrl
      {KeyMessage(hwnd, WM_KEYDOWN, 'Q'), VK_SHIFT, 0, 0, 0},
      {KeyMessage(hwnd, WM_KEYDOWN, VK_F1), VK_SHIFT, 1, WM_COMMAND, MAKEWPARAM(303, 1)},
      {KeyMessage(hwnd, WM_SYSKEYDOWN, 'X', true), 0, 1, WM_COMMAND, MAKEWPARAM(304, 1)},
      {KeyMessage(hwnd, WM_KEYDOWN, 'X'), 0, 0, 0, 0},  // without Alt
      {KeyMessage(hwnd, WM_SYSKEYDOWN, VK_F4, true), 0, 1, WM_SYSCOMMAND, MAKEWPARAM(0xF060, 1)},
      {KeyMessage(hwnd, WM_KEYUP, 'Q'), VK_CONTROL, 0, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.ctrlOrShift) SetKey(static_cast<int>(c.ctrlOrShift), true);
    ClearLog();
    MSG msg = c.msg;
    EXPECT_EQ(TranslateAcceleratorA(hwnd, accel, &msg), c.translated)
        << usertest::MessageName(c.msg.message) << " " << c.msg.wParam;
    const auto commands = MessagesOf(hwnd, {WM_COMMAND, WM_SYSCOMMAND});
    if (c.sent) {
      ASSERT_EQ(commands.size(), 1u) << c.msg.wParam;
      EXPECT_EQ(commands[0], c.sent);
      const auto entries = EntriesOf(hwnd, c.sent);
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].wparam, c.wParam);
    } else {
      EXPECT_TRUE(commands.empty()) << c.msg.wParam;
    }
    // Released again so that the next case starts without it; the 'Q' case with no modifier would
    // otherwise match the Ctrl entry.
    if (c.ctrlOrShift) SetKey(static_cast<int>(c.ctrlOrShift), false);
  }
  SetLastError(0);
  MSG msg = KeyMessage(hwnd, WM_CHAR, 14);
  EXPECT_EQ(TranslateAcceleratorA(hwnd, reinterpret_cast<HACCEL>(0x1234), &msg), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Both loads above returned this one handle, and a single destroy ends it: the second call must
  // fail.
  EXPECT_TRUE(DestroyAcceleratorTable(accel));
  EXPECT_FALSE(DestroyAcceleratorTable(accel));
  SetHook(nullptr);
  DestroyWindow(hwnd);
}

TEST_F(ResourceLoaders, MenuCommandsInitTheMenuFirstAndGreyItemsSendNothing) {
  // The two scripts compile as one, giving a table and a menu that share the ids 101 and 110.
  // kKeys ends with a newline, which puts the first #define of kMenus at the start of a line, as
  // the preprocessor requires.
  const ScriptResources resources(std::string(kKeys) + kMenus);
  const HACCEL accel = LoadAcceleratorsA(nullptr, "KEYS");
  const HWND hwnd = ShownTop();
  const HMENU menu = LoadMenuA(nullptr, "MAIN");
  ASSERT_TRUE(SetMenu(hwnd, menu));
  SetFocus(hwnd);
  SetKey(VK_CONTROL, true);

  // Ctrl+O is IDM_OPEN, in the File popup (position 0).
  ClearLog();
  MSG open = KeyMessage(hwnd, WM_KEYDOWN, 'O');
  EXPECT_EQ(TranslateAcceleratorA(hwnd, accel, &open), 1);
  EXPECT_EQ(MessagesOf(hwnd, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
            (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  EXPECT_EQ(EntriesOf(hwnd, WM_INITMENU)[0].wparam, reinterpret_cast<WPARAM>(menu));
  EXPECT_EQ(EntriesOf(hwnd, WM_INITMENUPOPUP)[0].wparam, reinterpret_cast<WPARAM>(GetSubMenu(menu, 0)));

  // Ctrl+G is item 110, grey: the key is taken, no command goes.
  ClearLog();
  MSG grey = KeyMessage(hwnd, WM_KEYDOWN, 'G');
  EXPECT_EQ(TranslateAcceleratorA(hwnd, accel, &grey), 1);
  EXPECT_TRUE(MessagesOf(hwnd, {WM_COMMAND}).empty());

  // A program that enables the item when its menu is initialised gets the command.
  SetHook([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Runs inside TranslateAcceleratorA, so the item's state must be read after this message has
    // been handled. MF_BYCOMMAND also searches submenus, which is how item 110 is found inside the
    // Recent popup. Returning nullopt lets the message go on to its usual handling.
    if (m == WM_INITMENUPOPUP) EnableMenuItem(menu, 110, MF_BYCOMMAND | MF_ENABLED);
    return std::nullopt;
  });
  ClearLog();
  EXPECT_EQ(TranslateAcceleratorA(hwnd, accel, &grey), 1);
  EXPECT_EQ(MessagesOf(hwnd, {WM_COMMAND}).size(), 1u);
  // The hook refers to the local variable menu, so it must be gone before the test returns.
  SetHook(nullptr);
  SetKey(VK_CONTROL, false);
  DestroyWindow(hwnd);
}

TEST_F(ResourceLoaders, CreatedTablesAreCopiesOfTheirEntries) {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL | 0x80, 'A', 9}, {0, 'b', 10}};
  const HACCEL accel = CreateAcceleratorTableA(entries, 2);
  ASSERT_NE(accel, nullptr);
  // Changed after the table was made: the 9 expected below shows that the table doesn't refer back
  // to this array.
  entries[0].cmd = 99;
  ACCEL copy[2] = {};
  // Asks for one of the two entries; copy[1] must keep its zeros.
  ASSERT_EQ(CopyAcceleratorTableA(accel, copy, 1), 1);
  EXPECT_EQ(copy[0].cmd, 9);
  EXPECT_EQ(copy[0].fVirt, FVIRTKEY | FCONTROL);  // bits outside the flags are dropped
  EXPECT_EQ(copy[1].cmd, 0);
  EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(accel));
}

TEST_F(ResourceLoaders, IconsAndCursorsOfScripts) {
  // A 1x1 32-bit image: its BITMAPINFOHEADER (doubled height), the pixel, the mask row.
  std::string image;
  // Appends a 32-bit value with its lowest byte first, as icon files and bitmap headers store it.
  auto d = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The shift binds before the or, so 1 | 32 << 16 packs two 16-bit fields: 1 plane in the low
  // half and 32 bits per pixel in the high half.
  d(40), d(1), d(2), d(1 | 32 << 16), d(0), d(0), d(0), d(0), d(0), d(0), d(0), d(0x00FF0000), d(0);
  // Builds a file with one image: a 6-byte header and a 16-byte directory entry, hence the image
  // offset of 22. Type 1 is an icon, where a and b are planes and bits per pixel; type 2 is a
  // cursor, where they are the hotspot. Brace lists are used because a string literal would end at
  // its first zero byte.
  auto file = [&](uint16_t type, uint16_t a, uint16_t b) {
    std::string f = {0, 0, static_cast<char>(type), 0, 1, 0, 1, 1, 0, 0};
    f += {static_cast<char>(a), 0, static_cast<char>(b), 0};
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<char>(image.size() >> (8 * i)));
    f += std::string{22, 0, 0, 0};
    return f + image;
  };
  const ScriptResources resources("App ICON \"a.ico\"\nHand CURSOR \"h.cur\"\n",
                                  {{"a.ico", file(1, 1, 32)}, {"h.cur", file(2, 0, 0)}});
  const HICON icon = LoadIconA(GetModuleHandleA(nullptr), "app");
  ASSERT_NE(icon, nullptr);
  const HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), "HAND");
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  // GetIconInfo makes new bitmaps that belong to the caller. The colour one may be null, as it is
  // for a monochrome cursor.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

}  // namespace
