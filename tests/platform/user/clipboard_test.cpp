// The clipboard on the headless host's in-memory clipboard: opening, ownership, the
// memory objects it takes over, CF_TEXT shared with the host, and the edit control's
// copy and paste through it.
#include <cstring>
#include <string>

#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

// Tests the clipboard calls against a host that keeps its text in memory, so a test can look at
// the clipboard from both sides: through the Win32 calls, and through the host as another program
// would. Data follows one path: open, empty to become the owner, hand over a global memory object,
// close. Once SetClipboardData succeeds the object belongs to the clipboard, and tests use
// GlobalFlags to see when it was freed. The fixture resets the host's text before each test and
// closes the clipboard after it.
constexpr UINT kPrivateFormat = 0xC123;  // a number a registered format could have

class ClipboardTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    Host().SetClipboardText({});
  }
  void TearDown() override {
    // Several tests end with the clipboard still open, and a failed ASSERT can leave it so too. It
    // is closed until the call fails, so that the next test can open it.
    while (CloseClipboard()) {
    }
    UserTest::TearDown();
  }
  // The tests set text through one call and read it back through another, so each call has to give
  // access to the same clipboard.
  static w32x::HeadlessHost& Host() { return w32x::InstallHeadlessHost(); }
  // Makes a movable block that includes the terminating zero. The caller owns it until
  // SetClipboardData accepts it, and must free it if it is refused.
  static HGLOBAL Text(const char* text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(memory)), text);
    GlobalUnlock(memory);
    return memory;
  }
  static std::string HostText() {
    std::string text;
    // The marker tells a host without text apart from one that holds an empty string.
    return Host().GetClipboardText(&text) ? text : "(none)";
  }
  // Copies the text out before unlocking, so the result stays valid after the clipboard frees the
  // object. The block must end with a zero.
  static std::string Read(HANDLE memory) {
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    std::string text = bytes ? bytes : "(unlockable)";
    GlobalUnlock(memory);
    return text;
  }
};

TEST_F(ClipboardTest, CallsOnTheDataNeedTheClipboardOpen) {
  // The last error is cleared first, so the code read afterwards comes from the call under test.
  SetLastError(0);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  HGLOBAL memory = Text("x");
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  // The refused call did not take the object, so it is still the test's to free.
  GlobalFree(memory);
  SetLastError(0);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  SetLastError(0);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
}

TEST_F(ClipboardTest, AnotherWindowCannotOpenItUntilItIsClosed) {
  HWND a = MakeTop();
  HWND b = MakeTop();
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_TRUE(OpenClipboard(a)) << "the window that has it open may open it again";
  SetLastError(0);
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "nor the task without a window";
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(b));
  ASSERT_TRUE(CloseClipboard());

  SetLastError(0);
  // A value that is not a window fails with a different error than a clipboard held by someone
  // else.
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7777)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  // A window destroyed with the clipboard open leaves it to the others.
  ASSERT_TRUE(OpenClipboard(a));
  DestroyWindow(a);
  EXPECT_TRUE(OpenClipboard(b));
}

TEST_F(ClipboardTest, TextGoesToTheHostAndTheOwnerIsTheWindowThatEmptiedIt) {
  HWND owner = MakeTop();
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL memory = Text("line one\r\nline two");
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
  HGLOBAL other = Text("ours only");
  EXPECT_EQ(SetClipboardData(kPrivateFormat, other), other);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_EQ(HostText(), "line one\r\nline two");
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(kPrivateFormat));
  // This format was never set, so the answer has to depend on the format asked for.
  EXPECT_FALSE(IsClipboardFormatAvailable(2));
  EXPECT_EQ(CountClipboardFormats(), 2);

  // Opened without a window on purpose: reading needs no owner, and the EmptyClipboard below then
  // leaves the clipboard with none.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), memory) << "the object the clipboard took";
  EXPECT_EQ(Read(GetClipboardData(kPrivateFormat)), "ours only");
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT)) << "in the order they were set";
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), kPrivateFormat);
  // A nonzero starting value shows that the call itself sets ERROR_SUCCESS. Since 0 is returned
  // both at the end of the list and on failure, the last error is what tells them apart.
  SetLastError(1);
  EXPECT_EQ(EnumClipboardFormats(kPrivateFormat), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the end of the list is no error";

  // Emptying frees the objects, tells the owner, and leaves no owner when the task
  // without a window emptied it; then no data can be set.
  ClearLog();
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(MessagesOf(owner, {WM_DESTROYCLIPBOARD}), std::vector<UINT>{WM_DESTROYCLIPBOARD});
  EXPECT_EQ(GlobalFlags(memory), static_cast<UINT>(GMEM_INVALID_HANDLE)) << "freed";
  EXPECT_EQ(GlobalFlags(other), static_cast<UINT>(GMEM_INVALID_HANDLE)) << "freed";
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(HostText(), "(none)");
  HGLOBAL refused = Text("x");
  // The clipboard is open here, but it has no owner, and that alone makes the call fail.
  EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr);
  GlobalFree(refused);
}

TEST_F(ClipboardTest, SettingAFormatAgainFreesTheObjectItReplaces) {
  HWND owner = MakeTop();
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL first = Text("first");
  HGLOBAL second = Text("second");
  ASSERT_EQ(SetClipboardData(CF_TEXT, first), first);
  ASSERT_EQ(SetClipboardData(CF_TEXT, second), second);
  // The clipboard owned the first object, so replacing it must also free it; the handle is no
  // longer valid.
  EXPECT_EQ(GlobalFlags(first), static_cast<UINT>(GMEM_INVALID_HANDLE));
  EXPECT_EQ(CountClipboardFormats(), 1);
  // The host already has the new text although the clipboard has not been closed yet.
  EXPECT_EQ(HostText(), "second");
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "no delayed rendering";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x5151)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Neither refused call may disturb the data set before them.
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "second");
}

TEST_F(ClipboardTest, TextWithoutItsNulEndsAtItsMemoryObject) {
  ASSERT_TRUE(OpenClipboard(MakeTop()));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8);
  // GlobalSize can be larger than the 8 bytes asked for, so the whole block is filled to leave no
  // zero in it, and the expected text uses the same size.
  std::memset(GlobalLock(memory), 'z', GlobalSize(memory));
  GlobalUnlock(memory);
  ASSERT_TRUE(SetClipboardData(CF_TEXT, memory));
  EXPECT_EQ(HostText(), std::string(GlobalSize(memory), 'z'));
}

TEST_F(ClipboardTest, AnotherProgramsTextReplacesTheProcesssData) {
  HWND owner = MakeTop();
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL ours = Text("ours");
  ASSERT_TRUE(SetClipboardData(CF_TEXT, ours));
  ASSERT_TRUE(SetClipboardData(kPrivateFormat, Text("private")));
  ASSERT_TRUE(CloseClipboard());

  // Setting the text on the host directly plays the part of another program. The process must then
  // give up its owner, its private format and its memory objects.
  Host().SetClipboardText("from elsewhere");
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(kPrivateFormat));
  EXPECT_EQ(CountClipboardFormats(), 1);
  EXPECT_EQ(GlobalFlags(ours), static_cast<UINT>(GMEM_INVALID_HANDLE));
  ASSERT_TRUE(OpenClipboard(owner));
  // The old object has been freed, so this handle must refer to a new one made from the host's
  // text.
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Read(text), "from elsewhere");
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
  EXPECT_EQ(GetClipboardData(kPrivateFormat), nullptr);
}

TEST_F(ClipboardTest, EditControlsCopyAndPasteThroughIt) {
  HWND top = ShownTop();
  HWND edit = CreateWindowExA(0, "EDIT", "copy me", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 24, top,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageA(edit, EM_SETSEL, 0, 4);
  SendMessageA(edit, WM_COPY, 0, 0);
  EXPECT_EQ(HostText(), "copy");
  // The control must have emptied the clipboard under its own window to become the owner, as a
  // program would.
  EXPECT_EQ(GetClipboardOwner(), edit);

  Host().SetClipboardText("pasted");
  // Selects everything, so the paste replaces the old text instead of being inserted into it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_PASTE, 0, 0);
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof(text));
  EXPECT_STREQ(text, "pasted");

  // While another window holds the clipboard open, a paste finds nothing to take.
  ASSERT_TRUE(OpenClipboard(top));
  // With the whole text selected again, a paste that deleted the selection before finding that it
  // had no data would leave the control empty.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_PASTE, 0, 0);
  GetWindowTextA(edit, text, sizeof(text));
  EXPECT_STREQ(text, "pasted");
}

}  // namespace
}  // namespace usertest
