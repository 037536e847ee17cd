// The rich edit class: registered by loading "RICHED20.DLL", an edit with one-
// character paragraph breaks, notifications by event mask, character ranges and its
// own background colour.
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "win32/commctrl.h"

namespace controls_test {
namespace {

// Exercises the rich edit through its window messages on the shared form fixture. FocusedRich()
// loads the library, creates the control and gives it the focus, so that typed text reaches it.
// Pump() then lets the queued input be handled before a test reads the text, the selection, a
// pixel or the notifications in the fixture's log.
constexpr DWORD kRich = 0x543151C4 & ~(WS_CHILD | WS_VISIBLE);  // the run-time layer's rich edit
constexpr int kId = 17;

class RichEditTest : public FormTest {
 protected:
  HWND Rich(const char* cls = "RichEdit20a") {
    // Adds back the two style bits that kRich masks out. The handle may be null, which one test
    // relies on before the library is loaded.
    return CreateWindowExA(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | kRich, 10, 10, 200, 100, form,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), nullptr, nullptr);
  }

  // Loads the library and makes a rich edit with the focus.
  HWND FocusedRich() {
    // Must come before Rich(), as the class is not registered until the library is loaded.
    EXPECT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
    const HWND rich = Rich();
    EXPECT_NE(rich, nullptr);
    Show();
    SetFocus(rich);
    Pump();
    return rich;
  }

  static std::string Text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
  }

  // Counts the notifications of one code in the fixture's log; tests clear the log first to count
  // from a known point.
  static int CountOf(int code) {
    int n = 0;
    for (const Command& c : Commands()) n += c.code == code;
    return n;
  }
};

TEST_F(RichEditTest, TheClassExistsOnlyAfterTheLibraryIsLoaded) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // These two refusals have to come before LoadLibraryA, which registers the class.
  EXPECT_FALSE(GetClassInfoExA(nullptr, "RichEdit20a", &wc));
  EXPECT_EQ(Rich(), nullptr);
  const HMODULE library = LoadLibraryA("RICHED20.DLL");
  ASSERT_NE(library, nullptr);
  // The loader ignores case and adds the missing ".DLL", so this names the same module and gives
  // the same handle.
  EXPECT_EQ(LoadLibraryA("riched20"), library);
  EXPECT_TRUE(GetClassInfoExA(nullptr, "RichEdit20a", &wc));
  // Class names match regardless of case.
  EXPECT_NE(Rich("RichEdit20a"), nullptr);
  EXPECT_NE(Rich(RICHEDIT_CLASSA), nullptr);
}

TEST_F(RichEditTest, ParagraphBreaksAreOneCharacterInsideAndCrLfOutside) {
  const HWND rich = FocusedRich();
  w32x::TypeText("ab\nc");
  Pump();
  EXPECT_EQ(Text(rich), "ab\r\nc");
  // Outside, the break counts as two characters: "ab\r\nc" is 5 long, while the caret below stands
  // at 4.
  EXPECT_EQ(SendMessageA(rich, WM_GETTEXTLENGTH, 0, 0), 5);
  // Filled with -5 so that the reply is seen to overwrite both ends.
  CHARRANGE range{-5, -5};
  SendMessageA(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 4);
  EXPECT_EQ(range.cpMax, 4);
  EXPECT_EQ(SendMessageA(rich, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(rich, EM_LINEINDEX, 1, 0), 3);
  SetWindowTextA(rich, "x\r\ny\r\nz");
  EXPECT_EQ(Text(rich), "x\r\ny\r\nz");
  EXPECT_EQ(SendMessageA(rich, EM_LINEINDEX, 2, 0), 4);
}

TEST_F(RichEditTest, CharacterRangesSelect) {
  const HWND rich = FocusedRich();
  SetWindowTextA(rich, "hello world");
  CHARRANGE all{0, -1};
  // The range 0 to -1 means the whole text; the answer is the end actually selected, 11 for "hello
  // world".
  EXPECT_EQ(SendMessageA(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all)), 11);
  CHARRANGE got{};
  SendMessageA(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cpMin, 0);
  EXPECT_EQ(got.cpMax, 11);
  // Selects "world", which the typed text then replaces.
  CHARRANGE word{6, 11};
  SendMessageA(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&word));
  w32x::TypeText("there");
  Pump();
  EXPECT_EQ(Text(rich), "hello there");
}

TEST_F(RichEditTest, ChangesAreToldOnlyWhenTheEventMaskAsks) {
  const HWND rich = FocusedRich();
  EXPECT_EQ(SendMessageA(rich, EM_GETEVENTMASK, 0, 0), ENM_NONE);
  Log().clear();
  w32x::TypeText("ab");
  Pump();
  EXPECT_EQ(CountOf(EN_CHANGE), 0);
  EXPECT_EQ(CountOf(EN_UPDATE), 0);
  // Returns the previous mask. ENM_CHANGE alone must leave EN_UPDATE silent.
  EXPECT_EQ(SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_CHANGE), ENM_NONE);
  w32x::TypeText("c");
  Pump();
  EXPECT_EQ(CountOf(EN_CHANGE), 1);
  EXPECT_EQ(CountOf(EN_UPDATE), 0);
  // Focus changes are always told.
  Log().clear();
  SetFocus(form);
  Pump();
  EXPECT_EQ(CountOf(EN_KILLFOCUS), 1);
}

TEST_F(RichEditTest, LimitAndBackgroundColour) {
  const HWND rich = FocusedRich();
  SendMessageA(rich, EM_EXLIMITTEXT, 0, 2);
  EXPECT_EQ(SendMessageA(rich, EM_GETLIMITTEXT, 0, 0), 2);
  w32x::TypeText("abc");
  Pump();
  EXPECT_EQ(Text(rich), "ab");
  // A limit of 0 asks for the default, 64000, rather than for no text at all.
  SendMessageA(rich, EM_EXLIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(rich, EM_GETLIMITTEXT, 0, 0), 64000);

  // Cleared so that the check for WM_CTLCOLOREDIT sees only messages from the repainting that
  // follows.
  Log().clear();
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(rich, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 0))),
            GetSysColor(COLOR_WINDOW));
  Pump();
  EXPECT_EQ(w32x::ClientPixel(rich, 150, 50), RGB(255, 255, 0));
  EXPECT_TRUE(Messages(WM_CTLCOLOREDIT).empty());  // a rich edit asks nobody for its colours
  // A wParam of 1 ignores the colour given and goes back to the system window colour; the answer
  // is again the colour replaced.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(rich, EM_SETBKGNDCOLOR, 1, 0)), RGB(255, 255, 0));
  Pump();
  EXPECT_EQ(w32x::ClientPixel(rich, 150, 50), GetSysColor(COLOR_WINDOW));
}

}  // namespace
}  // namespace controls_test
