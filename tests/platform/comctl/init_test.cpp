// Registration of the common control classes, and each kind of control the run-time
// layer creates, with its exact style, answering its main messages.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "comctl_fixture.h"

namespace {

using comctl_test::ComctlTest;

// The status bar is in this list but has no row among the kinds below; it has a test of its own.
constexpr const char* kClasses[] = {
    STATUSCLASSNAMEA, WC_LISTVIEWA,    WC_HEADERA,   PROGRESS_CLASSA, WC_TABCONTROLA,      TOOLBARCLASSNAMEA,
    TOOLTIPS_CLASSA,  TRACKBAR_CLASSA, WC_TREEVIEWA, UPDOWN_CLASSA,   DATETIMEPICK_CLASSA,
};

// Looks the class up from the program's own module. cbSize has to be filled in first, since the
// call uses it to recognise the structure.
bool ClassExists(const char* name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  return GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc) != 0;
}

using InitTest = ComctlTest;

// Class registration is shared by the whole process, so this test needs a start at which no
// earlier test has left the classes registered.
TEST_F(InitTest, ClassesExistOnlyAfterInitCommonControls) {
  for (const char* name : kClasses) EXPECT_FALSE(ClassExists(name)) << name;
  // Creation must fail as well as the lookup: an unregistered class gives a null window.
  EXPECT_EQ(CreateWindowExA(0, DATETIMEPICK_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, form, nullptr,
                            nullptr, nullptr),
            nullptr);

  InitCommonControls();
  for (const char* name : kClasses) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // Asked without a module this time. CS_GLOBALCLASS is what lets other modules create windows
    // of a class they did not register themselves.
    ASSERT_NE(GetClassInfoExA(nullptr, name, &wc), 0) << name;
    EXPECT_TRUE(wc.style & CS_GLOBALCLASS) << name;
  }
  // Again: nothing changes, nothing fails.
  WNDCLASSEXA before{};
  before.cbSize = sizeof(before);
  // On success the call returns the class atom. Getting the same atom after the second
  // InitCommonControls shows that the registration was kept.
  const ATOM atom = static_cast<ATOM>(GetClassInfoExA(nullptr, WC_LISTVIEWA, &before));
  InitCommonControls();
  WNDCLASSEXA after{};
  after.cbSize = sizeof(after);
  EXPECT_EQ(GetClassInfoExA(nullptr, WC_LISTVIEWA, &after), atom);
  EXPECT_NE(Create(DATETIMEPICK_CLASSA, 0x50000000, 0, 0, 100, 20, 1), nullptr);
}

TEST_F(InitTest, InitCommonControlsExRegistersTheGroupsAskedFor) {
  // The size is one byte too large while the requested group is valid, so only the size can be the
  // reason for the refusal.
  INITCOMMONCONTROLSEX bad{sizeof(INITCOMMONCONTROLSEX) + 1, ICC_PROGRESS_CLASS};
  EXPECT_FALSE(InitCommonControlsEx(&bad));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  // Neither failed call may have registered part of what it was asked for.
  EXPECT_FALSE(ClassExists(PROGRESS_CLASSA));

  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  EXPECT_TRUE(ClassExists(PROGRESS_CLASSA));
  EXPECT_TRUE(ClassExists(WC_LISTVIEWA));
  // The header was not named in the request; it comes with the list view group, because a report
  // view has a header inside it.
  EXPECT_TRUE(ClassExists(WC_HEADERA));
  EXPECT_FALSE(ClassExists(DATETIMEPICK_CLASSA));
  EXPECT_FALSE(ClassExists(TRACKBAR_CLASSA));

  // A later call adds its group to those already registered. The structure is reused, with cbSize
  // still correct.
  icc.dwICC = ICC_DATE_CLASSES;
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  EXPECT_TRUE(ClassExists(DATETIMEPICK_CLASSA));
}

TEST_F(InitTest, StatusWindowComesWithCreateStatusWindowAlone) {
  // InitCommonControls is deliberately absent here: this call has to register the status class by
  // itself.
  const HWND bar = CreateStatusWindowA(0x50000000, "ready", form, 7);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetDlgCtrlID(bar), 7);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE)), 0x50000000u);
  char text[16] = {};
  // The returned length leaves out the terminating zero, so "ready" gives 5.
  EXPECT_EQ(GetWindowTextA(bar, text, sizeof(text)), 5);
  EXPECT_STREQ(text, "ready");
  EXPECT_FALSE(ClassExists(WC_LISTVIEWA)) << "the other classes still wait for InitCommonControls";
}

// Each kind as the run-time layer creates it, and one message it must answer.
struct Kind {
  const char* name;
  const char* cls;
  // For child windows this is compared bit for bit with the style of the finished control, so a
  // bit that the control adds or drops fails the case.
  DWORD style;
  // Bits that must be present. The control may carry others, and 0 demands nothing.
  DWORD ex_style;
  // Receives the live control, freshly created and holding no items. It reports through EXPECT, so
  // a failure does not stop the rest of the test.
  std::function<void(HWND)> check;
};

// The insert returns index 0, which an unanswered message could return too; the count of 1 is what
// proves that the item is there.
void CheckHeader(HWND h) {
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_WIDTH;
  item.pszText = const_cast<LPSTR>("Name");
  item.cxy = 80;
  EXPECT_EQ(SendMessageA(h, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(SendMessageA(h, HDM_GETITEMCOUNT, 0, 0), 1);
}

// Shared by the report and the icon row. The column is sent in both cases, but only the item's
// index and the count are asserted.
void CheckListView(HWND h) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<LPSTR>("Name");
  column.cx = 100;
  SendMessageA(h, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPSTR>("first");
  EXPECT_EQ(SendMessageA(h, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(SendMessageA(h, LVM_GETITEMCOUNT, 0, 0), 1);
}

void CheckProgress(HWND h) {
  // PBM_SETPOS returns the previous position, which is 0 on a new bar.
  EXPECT_EQ(SendMessageA(h, PBM_SETPOS, 40, 0), 0);
  EXPECT_EQ(SendMessageA(h, PBM_GETPOS, 0, 0), 40);
}

void CheckTab(HWND h) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>("One");
  EXPECT_EQ(SendMessageA(h, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  // Nothing selects the tab explicitly: the first one inserted becomes the current one.
  EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 0);
}

void CheckToolbar(HWND h) {
  // Must precede adding buttons, since it tells the toolbar which TBBUTTON layout the caller uses.
  SendMessageA(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON button{};
  button.idCommand = 100;
  button.fsState = TBSTATE_ENABLED;
  // This field holds either a string index or, as here, a pointer to the text.
  button.iString = reinterpret_cast<INT_PTR>("Open");
  EXPECT_TRUE(SendMessageA(h, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)));
  EXPECT_EQ(SendMessageA(h, TB_BUTTONCOUNT, 0, 0), 1);
}

void CheckTooltip(HWND h) {
  TOOLINFOA tool{};
  tool.cbSize = sizeof(tool);
  // The window and uId together identify a tool. The owner serves as the window, because a tooltip
  // is no child and its form is found through ownership.
  tool.hwnd = GetWindow(h, GW_OWNER);
  tool.uId = 1;
  tool.rect = RECT{0, 0, 50, 50};
  tool.lpszText = const_cast<LPSTR>("tip");
  EXPECT_TRUE(SendMessageA(h, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(SendMessageA(h, TTM_GETTOOLCOUNT, 0, 0), 1);
}

void CheckTrackbar(HWND h) {
  SendMessageA(h, TBM_SETPOS, TRUE, 30);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 30);
}

void CheckTreeView(HWND h) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>("root");
  // The answer is an item handle and not an index, so any nonzero value means success.
  EXPECT_NE(SendMessageA(h, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)), 0);
  EXPECT_EQ(SendMessageA(h, TVM_GETCOUNT, 0, 0), 1);
}

void CheckUpDown(HWND h) {
  // The position travels in lParam. No range is set first, so 50 has to fit the default one.
  SendMessageA(h, UDM_SETPOS32, 0, 50);
  EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 50);
}

void CheckDateTime(HWND h) {
  SYSTEMTIME t{};
  // GDT_VALID is 0, so this result alone would not show that the message was handled. The year
  // does: the structure starts zeroed and must have been filled in.
  EXPECT_EQ(SendMessageA(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_GE(t.wYear, 2000);
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages;
// otherwise it would dump the bytes of the structure.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class KindTest : public ComctlTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(KindTest, CreatedWithItsExactStyleAndAnswering) {
  const Kind& kind = GetParam();
  InitCommonControls();
  const HWND control = Create(kind.cls, kind.style, 0, 0, 200, 100, 5, kind.ex_style);
  ASSERT_NE(control, nullptr);
  Show();
  // The tooltip row has no WS_CHILD and skips these checks: it has an owner in place of a parent,
  // and its style is covered by the last test of the file.
  if (kind.style & WS_CHILD) {
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), kind.style);
    EXPECT_EQ(GetParent(control), form);
    EXPECT_EQ(GetDlgCtrlID(control), 5);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)) & kind.ex_style, kind.ex_style);
  }
  kind.check(control);
  Pump();
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest,
                         ::testing::Values(Kind{"Header", WC_HEADERA, 0x50010002, 0, CheckHeader},
                                           Kind{"ReportListView", WC_LISTVIEWA, 0x50010201, 0, CheckListView},
                                           Kind{"IconListView", WC_LISTVIEWA, 0x50010200, 0, CheckListView},
                                           Kind{"ProgressBar", PROGRESS_CLASSA, 0x50000001, 0, CheckProgress},
                                           Kind{"TabControl", WC_TABCONTROLA, 0x56011000, 0, CheckTab},
                                           Kind{"Toolbar", TOOLBARCLASSNAMEA, 0x50010000, 0, CheckToolbar},
                                           Kind{"Tooltip", TOOLTIPS_CLASSA, 0x00000001, 0, CheckTooltip},
                                           Kind{"Trackbar", TRACKBAR_CLASSA, 0x50010040, 0, CheckTrackbar},
                                           Kind{"TreeView", WC_TREEVIEWA, 0x50010004, WS_EX_CLIENTEDGE, CheckTreeView},
                                           Kind{"UpDown", UPDOWN_CLASSA, 0x50010036, 0, CheckUpDown},
                                           Kind{"DateTimePicker", DATETIMEPICK_CLASSA, 0x50000000, 0, CheckDateTime}),
                         [](const ::testing::TestParamInfo<Kind>& caseInfo) {
                           // Becomes the last part of the test's name, so each name must be unique
                           // and made of letters, digits or underscores.
                           return std::string(caseInfo.param.name);
                         });

TEST_F(InitTest, TooltipIsAHiddenTopmostPopupOwnedByTheForm) {
  InitCommonControls();
  const HWND tip =
      CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0x00000001, 0, 0, 0, 0, form, nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  Show();
  const DWORD style = static_cast<DWORD>(GetWindowLongA(tip, GWL_STYLE));
  // Creation passed only the value 1, so the popup and topmost bits must have been added by the
  // control itself.
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_TRUE(style & TTS_ALWAYSTIP);
  EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(tip, GWL_EXSTYLE)) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), form);
  // Showing the form must not bring the tip up; it has no tool to show a text for.
  EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
