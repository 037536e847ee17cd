// The "EDIT" class on a form: typing, keyboard and mouse selection, multi-line text,
// limits and styles, the EM_ messages, the clipboard, scrolling and the colours.
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "support/message_table.h"

namespace controls_test {
namespace {

// The styles the run-time layer gives its edit boxes, less WS_CHILD and WS_VISIBLE.
constexpr DWORD kSingleLine = WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL;
// Edit ORs WS_CHILD and WS_VISIBLE in for each control, so both constants leave them out.
constexpr DWORD kMultiLine = 0x543151C4 & ~(WS_CHILD | WS_VISIBLE);

// Every edit gets this id, so a test with two of them tells them apart by the handle in
// Command::control.
constexpr int kId = 7;

// Tests create a field with Edit, drive it with Focus, Type and Key or with plain messages, then
// read it back through Text, Selection and the command log of FormTest. The input helpers pump
// before they return, so a check that follows them sees the finished result.
class EditTest : public FormTest {
 protected:
  // Each edit is placed at (10, 10) of the form, so two visible ones overlap unless the test moves
  // one. A failed creation is reported, but the test goes on with a null handle, since a method
  // that returns a value cannot use ASSERT_NE.
  HWND Edit(DWORD style, const char* text = "", int w = 160, int h = 24) {
    const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, form,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    return edit;
  }

  // Shows the form with the focus in `edit`.
  void Focus(HWND edit) {
    // Pumping last settles the painting and the focus notifications. A test that counts commands
    // clears the log after this call, or EN_SETFOCUS would be among them.
    Show();
    SetFocus(edit);
    Pump();
  }

  static std::string Text(HWND hwnd) {
    // Holds at most 511 characters and the terminator. It is zeroed so that a failed read gives an
    // empty string.
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
  }

  // Control characters stand for keys: the tests pass '\n' for Enter, '\t' for Tab and '\b' for
  // Backspace.
  static void Type(const std::string& text) {
    w32x::TypeText(text);
    Pump();
  }

  // Presses a key with Shift and/or Ctrl held.
  static void Key(UINT vk, bool shift = false, bool ctrl = false, char ch = 0) {
    // The modifiers enclose the key press and are released in reverse order, so none stays down
    // for the next call. `ch` is the character that comes with the key, such as '\x01' for Ctrl+A;
    // it stays 0 for arrows, Home, End and Delete.
    if (ctrl) w32x::KeyDown(VK_CONTROL);
    if (shift) w32x::KeyDown(VK_SHIFT);
    w32x::PressKey(vk, ch);
    if (shift) w32x::KeyUp(VK_SHIFT);
    if (ctrl) w32x::KeyUp(VK_CONTROL);
    Pump();
  }

  // Reads through the two pointers because the message's return value has only 16 bits for each
  // end. The pair comes in ascending order, so it does not tell at which end the caret is.
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  // The codes in order of arrival, from all controls together. A test that compares the whole list
  // must clear the log first.
  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Command& c : Commands()) codes.push_back(c.code);
    return codes;
  }

  static int CountOf(int code) {
    int n = 0;
    for (const Command& c : Commands()) n += c.code == code;
    return n;
  }

  // Where the boundary after `count` characters of `text` lies in the edit, for its
  // font (the client x).
  static int XAfter(HWND edit, const char* text, int count) {
    // The DC does not carry the control's font, so it is selected here before measuring. A null
    // answer to WM_GETFONT means the system font. The old font goes back before the DC is
    // released.
    const HDC dc = GetDC(edit);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, text, count, &size);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // For a count of 0 this is 1, the left edge of the first character. It holds only while the
    // field is not scrolled sideways.
    return 1 + size.cx;  // the left margin
  }
};

TEST_F(EditTest, TypingGivesTheTextAndEachChangeIsShownBeforeEnChange) {
  const HWND edit = Edit(kSingleLine);
  Focus(edit);
  // At EN_UPDATE the change waits to be painted; at EN_CHANGE it is on the screen.
  std::vector<BOOL> pendingAtUpdate, pendingAtChange;
  // The form gets WM_COMMAND while the edit is still inside its own change, so the hook can sample
  // the update region at that very moment. It returns nullopt so that the form handles the message
  // as usual.
  SetHook([&](HWND, UINT msg, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_COMMAND && HIWORD(wparam) == EN_UPDATE)
      pendingAtUpdate.push_back(GetUpdateRect(edit, nullptr, FALSE));
    if (msg == WM_COMMAND && HIWORD(wparam) == EN_CHANGE)
      pendingAtChange.push_back(GetUpdateRect(edit, nullptr, FALSE));
    return std::nullopt;
  });
  // Drops the EN_SETFOCUS that Focus caused; otherwise codes[0] would not be the first EN_UPDATE.
  Log().clear();
  Type("Hi there");
  EXPECT_EQ(Text(edit), "Hi there");
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 8);
  // One for each of the eight characters, the blank included.
  EXPECT_EQ(CountOf(EN_CHANGE), 8);
  ASSERT_EQ(pendingAtUpdate.size(), 8u);
  ASSERT_EQ(pendingAtChange.size(), 8u);
  for (BOOL pending : pendingAtUpdate) EXPECT_TRUE(pending);
  for (BOOL pending : pendingAtChange) EXPECT_FALSE(pending);
  const std::vector<int> codes = Codes();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[0], EN_UPDATE);
  EXPECT_EQ(codes[1], EN_CHANGE);
  for (const Command& c : Commands()) {
    EXPECT_EQ(c.id, kId);
    EXPECT_EQ(c.control, edit);
  }
}

TEST_F(EditTest, FocusChangesAreTold) {
  const HWND edit = Edit(kSingleLine);
  const HWND other = Edit(kSingleLine);
  Show();
  Log().clear();
  SetFocus(edit);
  SetFocus(other);
  Pump();
  // The edit losing the focus reports before the one gaining it. `other` still has the focus at
  // the end, so no second EN_KILLFOCUS appears.
  const std::vector<Command> expected = {
      {kId, EN_SETFOCUS, edit}, {kId, EN_KILLFOCUS, edit}, {kId, EN_SETFOCUS, other}};
  EXPECT_EQ(Commands(), expected);
}

TEST_F(EditTest, KeyboardSelectionIsReplacedByTyping) {
  struct Step {
    UINT vk;
    bool shift;
    bool ctrl;
  };
  // The keys are played first, with shift and ctrl given as 0 or 1; then `typed` replaces whatever
  // they left selected.
  struct Case {
    const char* name;
    const char* text;
    std::vector<Step> keys;
    const char* typed;
    const char* result;
  };
  // In "shift-left" the caret goes to 6 and back to 3, so "def" gives way to "X". In "back and
  // forth" the moving end goes 1, 2, 1 and only "a" stays selected. In "word" the step takes the
  // blank too, "one ", hence the blank in "1 ". In "collapse" a plain Left drops the selection and
  // leaves the caret at its start, 0.
  const Case cases[] = {
      {"shift-left", "abcdef", {{VK_END, 0, 0}, {VK_LEFT, 1, 0}, {VK_LEFT, 1, 0}, {VK_LEFT, 1, 0}}, "X", "abcX"},
      {"shift-end", "abcdef", {{VK_HOME, 0, 0}, {VK_RIGHT, 0, 0}, {VK_END, 1, 0}}, "Z", "aZ"},
      {"back and forth", "abc", {{VK_HOME, 0, 0}, {VK_RIGHT, 1, 0}, {VK_RIGHT, 1, 0}, {VK_LEFT, 1, 0}}, "x", "xbc"},
      {"word", "one two", {{VK_HOME, 0, 0}, {VK_RIGHT, 1, 1}}, "1 ", "1 two"},
      {"collapse", "abc", {{VK_HOME, 0, 0}, {VK_END, 1, 0}, {VK_LEFT, 0, 0}}, "-", "-abc"},
  };
  for (const Case& c : cases) {
    const HWND edit = Edit(kSingleLine, c.text);
    Focus(edit);
    for (const Step& s : c.keys) Key(s.vk, s.shift, s.ctrl);
    Type(c.typed);
    EXPECT_EQ(Text(edit), c.result) << c.name;
    // The next case puts its edit in the same place.
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, ControlKeysSelectAllCutAndPaste) {
  const HWND edit = Edit(kSingleLine, "hello");
  Focus(edit);
  Key('A', false, true, '\x01');
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{5}));
  Key('X', false, true, '\x18');
  EXPECT_EQ(Text(edit), "");
  // The caret ends after what was pasted, so the second paste appends instead of replacing the
  // first.
  Key('V', false, true, '\x16');
  Key('V', false, true, '\x16');
  EXPECT_EQ(Text(edit), "hellohello");
  // Each paste is an undo step of its own: only the second "hello" goes.
  Key('Z', false, true, '\x1A');
  EXPECT_EQ(Text(edit), "hello");
}

TEST_F(EditTest, BackspaceAndDelete) {
  const HWND edit = Edit(kSingleLine, "abcd");
  Focus(edit);
  Key(VK_HOME);
  Key(VK_RIGHT);
  // The caret stands at 1, after "a", so Delete takes the "b" that follows it.
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), "acd");
  Key(VK_END);
  Type("\b");
  EXPECT_EQ(Text(edit), "ac");
  Key(VK_HOME);
  Type("\b");  // nothing before the caret
  EXPECT_EQ(Text(edit), "ac");
}

TEST_F(EditTest, MultiLineEnterGivesCrLfAndLines) {
  const HWND edit = Edit(kMultiLine, "", 200, 100);
  Focus(edit);
  Type("ab\ncd\n");
  EXPECT_EQ(Text(edit), "ab\r\ncd\r\n");
  // The closing break opens an empty third line, which counts.
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 8);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 8);  // the caret's line
  // EM_LINELENGTH takes a character position, not a line number: 5 is the "d" of "cd", whose line
  // has two characters without its break.
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 5, 0), 2);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 5, 0), 1);
  // EM_GETLINE reads the buffer's size from its first WORD and adds no terminator, so the text is
  // taken by the returned length.
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof(line);
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 2);
  EXPECT_EQ(std::string(line, 2), "cd");
  // One backspace takes the whole line break.
  Type("\b");
  EXPECT_EQ(Text(edit), "ab\r\ncd");
  // Up keeps the column.
  Key(VK_UP);
  // The caret was at column 2, after "cd", and lands after "ab".
  Type("X");
  EXPECT_EQ(Text(edit), "abX\r\ncd");
}

TEST_F(EditTest, SingleLineIgnoresEnterAndTab) {
  const HWND edit = Edit(kSingleLine);
  Focus(edit);
  // Neither key leaves a character in a single line, and what follows them is still taken. The
  // multi-line edit below keeps the tab.
  Type("a\n\tb");
  EXPECT_EQ(Text(edit), "ab");
  const HWND multi = Edit(kMultiLine, "", 200, 100);
  SetFocus(multi);
  Pump();
  Type("a\tb");
  EXPECT_EQ(Text(multi), "a\tb");
}

TEST_F(EditTest, LimitStopsTypingAndSendsMaxText) {
  const HWND edit = Edit(kSingleLine);
  Focus(edit);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  Log().clear();
  // Three characters fit; the fourth is refused and gives the single EN_MAXTEXT.
  Type("abcd");
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(CountOf(EN_MAXTEXT), 1);
  // The limit is the user's: the program may set more.
  SetWindowTextA(edit, "longer");
  EXPECT_EQ(Text(edit), "longer");
  // Zero does not forbid text: it sets the largest limit, which reads back as 0x7FFFFFFE.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* result;
  };
  // ES_NUMBER drops characters, the two case styles convert them, and ES_READONLY refuses all
  // typing.
  const Case cases[] = {
      {ES_NUMBER, "a1b2", "12"},
      {ES_UPPERCASE, "aBc", "ABC"},
      {ES_LOWERCASE, "AbC", "abc"},
      {ES_READONLY, "abc", ""},
  };
  for (const Case& c : cases) {
    const HWND edit = Edit(kSingleLine | c.style);
    Focus(edit);
    Type(c.typed);
    EXPECT_EQ(Text(edit), c.result) << std::hex << c.style;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, ReadOnlyCanBeSwitchedAndStillTakesProgramText) {
  const HWND edit = Edit(kSingleLine);
  Focus(edit);
  EXPECT_TRUE(SendMessageA(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  // The typed "x" is refused, while EM_REPLACESEL still inserts. That leaves the caret after
  // "prog", where the later "x" goes once the field is writable again.
  Type("x");
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("prog"));
  EXPECT_EQ(Text(edit), "prog");
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  Type("x");
  EXPECT_EQ(Text(edit), "progx");
}

TEST_F(EditTest, SelectionMessages) {
  const HWND edit = Edit(kSingleLine, "hello world");
  // An end of -1 means the end of the text, here 11.
  SendMessageA(edit, EM_SETSEL, 6, -1);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{11}));
  // Without pointers the answer is packed into the return value, start in the low word and end in
  // the high word.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(6, 11));
  // A reversed pair selects the same; the caret goes to the second.
  SendMessageA(edit, EM_SETSEL, 5, 0);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{5}));
  // Positions past the text are cut to its length, 11, which leaves an empty selection at the end.
  SendMessageA(edit, EM_SETSEL, 100, 200);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{11}, DWORD{11}));
  SendMessageA(edit, EM_SETSEL, 0, 5);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // removes the selection
  // The caret stays where the selection from 0 to 5 ended.
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{5}));
  SendMessageA(edit, EM_SETSEL, 0, 5);
  Log().clear();
  // TRUE in wparam makes the replacement undoable, which the EM_CANUNDO and EM_UNDO checks below
  // rely on.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("howdy"));
  EXPECT_EQ(Text(edit), "howdy world");
  EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(edit), "hello world");
}

TEST_F(EditTest, GetTextCutsToTheBufferAndSetTextClearsModify) {
  const HWND edit = Edit(kSingleLine, "abcdef");
  // Filled with 'x' so that a missing terminator would show. The size given to WM_GETTEXT includes
  // the terminator: 4 bytes hold "abc", and the answer is 3.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof(small), reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, "abc");
  // With a size of 0 there is no room even for the terminator, and nothing is copied.
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(small)), 0);
  Focus(edit);
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  Type("g");
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  // Text set by the program counts as a fresh start: both the modify flag and the undo step go.
  SetWindowTextA(edit, "new");
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, SetTextNotifiesOnlyForASingleLine) {
  const HWND single = Edit(kSingleLine);
  const HWND multi = Edit(kMultiLine, "", 200, 100);
  // The log is cleared before each call, so each list belongs to one edit alone.
  Log().clear();
  SetWindowTextA(single, "a");
  EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  Log().clear();
  SetWindowTextA(multi, "a");
  EXPECT_TRUE(Codes().empty());
}

TEST_F(EditTest, MouseClickDragAndDoubleClickSelect) {
  const char* text = "hello world";
  const HWND edit = Edit(kSingleLine, text, 200, 24);
  Show();
  const int y = 8;
  w32x::Click(edit, XAfter(edit, text, 3), y);
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{3}));
  // The press sets the anchor at 0 and the move with the button down carries the other end to 5.
  w32x::MouseMove(edit, XAfter(edit, text, 0), y);
  w32x::MouseDown(edit, XAfter(edit, text, 0), y);
  w32x::MouseMove(edit, XAfter(edit, text, 5), y);
  w32x::MouseUp(edit, XAfter(edit, text, 5), y);
  Pump();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{5}));
  // Shift+click extends from the anchor.
  w32x::KeyDown(VK_SHIFT);
  w32x::Click(edit, XAfter(edit, text, 8), y);
  w32x::KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{8}));
  // The 20 pixels put the pair of clicks inside "world" and away from the shift+click, so that
  // click is not taken as the first half of a double click. The word runs from 6 to 11.
  const int inWorld = XAfter(edit, text, 8);
  w32x::Click(edit, inWorld + 20, y);
  w32x::Click(edit, inWorld + 20, y);
  Pump();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{11}));
}

TEST_F(EditTest, ClipboardCopiesBetweenEditsButNotFromPasswords) {
  const HWND from = Edit(kSingleLine, "copy me");
  const HWND to = Edit(kSingleLine);
  const HWND secret = Edit(kSingleLine | ES_PASSWORD, "secret");
  SendMessageA(from, EM_SETSEL, 0, 4);
  SendMessageA(from, WM_COPY, 0, 0);
  // The password field tries to copy and cut after "copy" is on the clipboard. The paste below
  // would show it if either had replaced the contents.
  SendMessageA(secret, EM_SETSEL, 0, -1);
  SendMessageA(secret, WM_COPY, 0, 0);
  SendMessageA(secret, WM_CUT, 0, 0);
  EXPECT_EQ(Text(secret), "secret");
  SendMessageA(to, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(to), "copy");
  // Copying left the selection from 0 to 4 in place, so the cut takes the same "copy".
  SendMessageA(from, WM_CUT, 0, 0);
  EXPECT_EQ(Text(from), " me");
  SendMessageA(from, EM_SETSEL, 0, -1);
  SendMessageA(from, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(from), "");
}

TEST_F(EditTest, SingleLineScrollsWithTheCaretOnlyWithAutoHScroll) {
  const HWND scrolling = Edit(kSingleLine, "", 60, 24);
  Focus(scrolling);
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(Text(scrolling), "abcdefghijklmnopqrstuvwxyz");
  // In a single-line edit this message answers with the first visible character, so a value above
  // 0 means the text has scrolled.
  EXPECT_GT(SendMessageA(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Key(VK_HOME);
  EXPECT_EQ(SendMessageA(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

  // Without ES_AUTOHSCROLL the text stops where the field is full.
  const HWND fixed = Edit(WS_TABSTOP, "", 60, 24);
  SetFocus(fixed);
  Pump();
  Log().clear();
  const std::string typed(30, 'n');
  Type(typed);
  const std::string shown = Text(fixed);
  // How many characters fit depends on the font, so only bounds are checked. Each refused one
  // gives its own EN_MAXTEXT: if 8 fitted, 22 of the 30 would be reported.
  EXPECT_LT(shown.size(), typed.size());
  EXPECT_GT(shown.size(), 3u);
  EXPECT_EQ(CountOf(EN_MAXTEXT), static_cast<int>(typed.size() - shown.size()));
}

TEST_F(EditTest, MultiLineScrollsDownWithTheCaretAndByItsScrollBar) {
  const HWND edit = Edit(kMultiLine, "", 120, 60);
  Focus(edit);
  Type("1\n2\n3\n4\n5\n6\n7\n8\n9");
  const LRESULT first = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 0);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &si));
  // The range counts lines from 0, so nine lines end at 8.
  EXPECT_EQ(si.nMax, 8);
  EXPECT_EQ(si.nPos, first);
  SendMessageA(edit, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first - 1);
  SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Scrolling by the bar left the caret on the last line, so bringing it back into view restores
  // the same first line.
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first);
}

TEST_F(EditTest, MultiLineWithoutAutoHScrollWrapsAtTheWidth) {
  const HWND edit = Edit(ES_MULTILINE, "", 80, 200);
  SetWindowTextA(edit, "aaaa bbbb cccc dddd eeee ffff");
  // Wrapped display lines count as lines here, although the text has no break.
  EXPECT_GT(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 1);
  // The text itself has no breaks.
  EXPECT_EQ(Text(edit), "aaaa bbbb cccc dddd eeee ffff");
}

TEST_F(EditTest, CaretFollowsTheTextWhileFocused) {
  const HWND edit = Edit(kSingleLine);
  Focus(edit);
  POINT before{}, after{};
  GetCaretPos(&before);
  Type("www");
  GetCaretPos(&after);
  EXPECT_GT(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
}

TEST_F(EditTest, FieldColoursComeFromTheParent) {
  const HWND edit = Edit(kSingleLine, "text");
  Show();
  // The default answer: the window colour.
  EXPECT_EQ(w32x::ClientPixel(edit, 150, 2), GetSysColor(COLOR_WINDOW));
  EXPECT_FALSE(Messages(WM_CTLCOLOREDIT).empty());
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(red);
    return std::nullopt;
  });
  InvalidateRect(edit, nullptr, TRUE);
  Pump();
  EXPECT_EQ(w32x::ClientPixel(edit, 150, 2), RGB(255, 0, 0));
  // Read-only fields ask for static colours.
  Log().clear();
  // The switch must repaint the field by itself, as nothing is invalidated here. The hook answers
  // only WM_CTLCOLOREDIT, so the static colour is the default one.
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  Pump();
  EXPECT_FALSE(Messages(WM_CTLCOLORSTATIC).empty());
  EXPECT_TRUE(Messages(WM_CTLCOLOREDIT).empty());
  EXPECT_EQ(w32x::ClientPixel(edit, 150, 2), GetSysColor(COLOR_BTNFACE));
  // The hook goes before the brush, or a later paint would be handed a deleted handle.
  SetHook(nullptr);
  DeleteObject(red);
}

TEST_F(EditTest, SelectionShowsInTheHighlightColourUnlessHidden) {
  const auto highlighted = [](HWND edit) {
    const RECT box = InkBox(edit, GetSysColor(COLOR_HIGHLIGHT));
    return !IsRectEmpty(&box);
  };
  const HWND kept = Edit(WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL, "selected");
  const HWND hidden = Edit(WS_TABSTOP | ES_AUTOHSCROLL, "selected");
  // Both edits were created in the same place; overlapping, they could not be read separately.
  MoveWindow(hidden, 10, 50, 160, 24, TRUE);
  Show();
  SendMessageA(kept, EM_SETSEL, 0, -1);
  SendMessageA(hidden, EM_SETSEL, 0, -1);
  Pump();
  EXPECT_TRUE(highlighted(kept));
  EXPECT_FALSE(highlighted(hidden));
  // Without ES_NOHIDESEL the selection is kept but drawn only while the edit has the focus.
  SetFocus(hidden);
  Pump();
  EXPECT_TRUE(highlighted(hidden));
}

TEST_F(EditTest, DialogCodes) {
  const HWND single = Edit(kSingleLine);
  const HWND multi = Edit(kMultiLine, "", 200, 100);
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, 0, 0), base);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
  // The dialog manager passes the pending message in lparam. For Tab the multi-line edit gives up
  // DLGC_WANTALLKEYS, so the key can move between controls; for Enter it keeps it.
  MSG tab{multi, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), base);
  MSG enter{multi, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base | DLGC_WANTALLKEYS);
}

// EM_GETRECT: the formatting rectangle, inside the client area, holding the text, and
// following the control's size.
TEST_F(EditTest, GetRectAnswersAsDocumented) {
  // Wider than the field, so the ink would run past the formatting rectangle if drawing were not
  // cut there.
  const HWND edit = Edit(kSingleLine, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  Show();
  RECT format{}, client{};
  testsupport::RunMessageTable(edit,
                               {
                                   {"GETRECT", EM_GETRECT, 0, testsupport::Ptr(&format), std::nullopt,
                                    [&] {
                                      GetClientRect(edit, &client);
                                      EXPECT_GE(format.left, client.left);
                                      EXPECT_GE(format.top, client.top);
                                      EXPECT_LE(format.right, client.right);
                                      EXPECT_LE(format.bottom, client.bottom);
                                      EXPECT_GT(format.right - format.left, 0);
                                      const RECT ink = InkBox(edit, GetSysColor(COLOR_WINDOWTEXT));
                                      ASSERT_GT(ink.right, ink.left);
                                      EXPECT_GE(ink.left, format.left);
                                      EXPECT_LE(ink.right, format.right) << "the text is cut at the rectangle";
                                    }},
                                   {"GETRECT after a resize", EM_GETRECT, 0, testsupport::Ptr(&format), std::nullopt,
                                    [&] {
                                      // Both rectangles still describe the old size here, so the
                                      // margin must be taken before the move. The new width must
                                      // leave the same one.
                                      const int margin = client.right - format.right;
                                      MoveWindow(edit, 10, 10, 260, 24, TRUE);
                                      RECT wider{};
                                      SendMessageA(edit, EM_GETRECT, 0, testsupport::Ptr(&wider));
                                      GetClientRect(edit, &client);
                                      EXPECT_EQ(client.right - wider.right, margin) << "the rectangle follows the size";
                                    }},
                               });
}

}  // namespace
}  // namespace controls_test
