// The further control kinds: the class, style and extended style each one writes into
// its record, and the window it creates from them.
#include <gtest/gtest.h>

#include <strings.h>

#include <string>

#include "support/kinds_fixture.h"

namespace {

// One row per kind. The record must match these values exactly, while the window is compared with
// managedBits masked out on both sides.
struct KindCase {
  const char* name;
  // Takes no arguments: the creator works on the record CurrentObject points to, so that pointer
  // has to be set before the call.
  HWND (*create)();
  const char* className;
  uint32_t style;
  uint32_t exStyle;  // what the record holds afterwards, starting from 0
  // Style bits of the window that the window system or the class manages: scroll bars
  // come and go with the contents, and a tooltip makes itself a popup.
  uint32_t managedBits = 0;
};

constexpr uint32_t kScrollBits = WS_VSCROLL | WS_HSCROLL;
// The system adds WS_CLIPSIBLINGS to top-level windows, so it is masked together with the popup
// bit.
constexpr uint32_t kPopupBits = WS_POPUP | WS_CLIPSIBLINGS;

// Every kind's class text, style and extended style.
const KindCase kKinds[] = {
    {"CheckBox", CreateCheckBox, "BUTTON", 0x50010003, 0},
    {"RadioButton", CreateRadioButton, "BUTTON", 0x50010009, 0},
    {"GroupBox", CreateGroupBox, "BUTTON", 0x50014107, 0},
    {"ComboBox", CreateComboBox, "COMBOBOX", 0x50211303, 0, kScrollBits},
    {"Edit", CreateEdit, "EDIT", 0x50010180, 0x200},
    {"MultiLineEdit", CreateMultiLineEdit, "EDIT", 0x543151C4, 0x200, kScrollBits},
    {"RichEdit", CreateRichEdit, "RichEdit20a", 0x543151C4, 0x200, kScrollBits},
    {"ListBox", CreateListBox, "LISTBOX", 0x50A105C1, 0, kScrollBits},
    {"SortedListBox", CreateSortedListBox, "LISTBOX", 0x50A105C3, 0, kScrollBits},
    {"VCenteredLabel", CreateVCenteredLabel, "STATIC", 0x50000300, 0},
    {"Panel", CreatePanel, "STATIC", 0x52400100, 0},
    {"ScrollBar", CreateScrollBar, "SCROLLBAR", 0x50010000, 0},
    {"DateTimePicker", CreateDateTimePicker, "SysDateTimePick32", 0x50000000, 0},
    {"Header", CreateHeader, "SysHeader32", 0x50010002, 0},
    {"ReportListView", CreateReportListView, "SysListView32", 0x50010201, 0},
    {"IconListView", CreateIconListView, "SysListView32", 0x50010200, 0},
    {"ProgressBar", CreateProgressBar, "msctls_progress32", 0x50000001, 0},
    {"TabControl", CreateTabControl, "SysTabControl32", 0x56011000, 0},
    {"Toolbar", CreateToolbar, "ToolbarWindow32", 0x50010000, 0},
    {"ToolTip", CreateToolTip, "tooltips_class32", 0x00000001, 0, kPopupBits},
    {"TrackBar", CreateTrackBar, "msctls_trackbar32", 0x50010040, 0},
    {"TreeView", CreateTreeView, "SysTreeView32", 0x50010004, 0x200},
    {"UpDown", CreateUpDown, "msctls_updown32", 0x50010036, 0},
};

using KindsTest = KindsFixture;

// Walks the table with one form as the common parent and checks each kind twice: first what the
// creator wrote into the record, then what the resulting window reports.
TEST_F(KindsTest, EveryKindWritesItsClassAndStyleAndCreatesItsWindowFromThem) {
  MakeForm(Form);
  // The date-time picker does not register the common classes itself.
  InitCommonControls();
  // Each kind gets a record of its own, so the parent, id and styles checked below come from its
  // own creation and not from an earlier row.
  static ControlRecord records[std::size(kKinds)];
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const KindCase& k = kKinds[i];
    ControlRecord& r = records[i];
    // Names the row in failure output. A failing ASSERT in the loop ends the whole test, so the
    // rows after it go unchecked.
    SCOPED_TRACE(k.name);
    CurrentObject = &r;
    const HWND window = k.create();

    ASSERT_NE(r.ClassName, nullptr);
    EXPECT_STREQ(r.ClassName, k.className);
    EXPECT_EQ(r.Style, k.style);
    EXPECT_EQ(r.ExStyle, k.exStyle);
    // The record named no parent, so the creator filled in the form.
    EXPECT_EQ(r.Parent, Form.Handle);
    // The form took id 0, so row 0 gets id 1 and the last row, 22, gets id 23.
    EXPECT_EQ(r.ControlId, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(ControlAt(static_cast<uint32_t>(r.ControlId)), &r);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, r.Handle);
    // Window class names ignore case, and the window may report the spelling used at registration
    // rather than the one in the record.
    EXPECT_EQ(strcasecmp(ClassOf(window).c_str(), k.className), 0) << ClassOf(window);
    const auto style = static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE));
    // For the combo box, 0x50211303 without the scroll bits leaves 0x50011303 to compare, so a
    // scroll bar that is shown or hidden does not matter.
    EXPECT_EQ(style & ~k.managedBits, k.style & ~k.managedBits) << std::hex << style;
    const auto exStyle = static_cast<uint32_t>(GetWindowLongA(window, GWL_EXSTYLE));
    // Compares the client edge alone, since the window system may set other extended bits by
    // itself.
    EXPECT_EQ(exStyle & WS_EX_CLIENTEDGE, k.exStyle & WS_EX_CLIENTEDGE) << std::hex << exStyle;
    // The tooltip row has no WS_CHILD, so it has neither a parent in this sense nor a child id to
    // compare.
    if (k.style & WS_CHILD) {
      EXPECT_EQ(GetParent(window), Form.Handle);
      EXPECT_EQ(GetDlgCtrlID(window), r.ControlId);
    }
    EXPECT_EQ(r.Font, DefaultFont);
  }
}

// The check box leaves the field alone, while the edit assigns its own value instead of adding to
// it: the static edge 0x20000 becomes 0x200, not 0x20200.
TEST_F(KindsTest, AnExtendedStyleAlreadyInTheRecordStaysWhereTheKindHasNone) {
  MakeForm(Form);
  ControlRecord check, edit;
  check.ExStyle = WS_EX_STATICEDGE;
  edit.ExStyle = WS_EX_STATICEDGE;
  CurrentObject = &check;
  CreateCheckBox();
  CurrentObject = &edit;
  CreateEdit();
  EXPECT_EQ(check.ExStyle, static_cast<uint32_t>(WS_EX_STATICEDGE));
  EXPECT_EQ(edit.ExStyle, static_cast<uint32_t>(WS_EX_CLIENTEDGE));
}

// Registration happens once per record but window creation on every call. The second call
// overwrites Handle, and the first window lives on as a child of the form that the record no
// longer refers to.
TEST_F(KindsTest, EveryCallCreatesANewWindowForTheSameRecordWithoutANewId) {
  MakeForm(Form);
  ControlRecord box;
  CurrentObject = &box;
  const HWND first = CreateListBox();
  const HWND second = CreateListBox();
  EXPECT_NE(first, second);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(box.Handle, second);
  EXPECT_EQ(box.ControlId, 1);
  EXPECT_EQ(LastControlId, 1);
}

// A parent already in the record wins; a record without one goes to the form made last, here
// Second.
TEST_F(KindsTest, AControlWhoseRecordNamesAParentGoesThere) {
  MakeForm(Form);
  MakeForm(Second);
  ControlRecord inFirst, inLast;
  inFirst.Parent = Form.Handle;
  CurrentObject = &inFirst;
  CreateTrackBar();
  CurrentObject = &inLast;
  CreateTrackBar();
  EXPECT_EQ(GetParent(inFirst.Handle), Form.Handle);
  EXPECT_EQ(GetParent(inLast.Handle), Second.Handle);
}

// The tooltip has no WS_CHILD: a top-level window owned by Parent, created without a
// child id.
TEST_F(KindsTest, TheToolTipIsATopLevelWindowOwnedByTheParent) {
  MakeForm(Form);
  ControlRecord tip;
  CurrentObject = &tip;
  const HWND window = CreateToolTip();
  ASSERT_NE(window, nullptr);
  // An owned window is not a child, so IsChild is false and the link to the form shows up through
  // GW_OWNER instead.
  EXPECT_FALSE(IsChild(Form.Handle, window));
  EXPECT_EQ(w32x::FindTopLevelWindow("tooltips_class32"), window);
  EXPECT_EQ(GetWindow(window, GW_OWNER), Form.Handle);
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE)) & WS_CHILD, 0u);
  EXPECT_EQ(GetDlgCtrlID(window), 0);
  EXPECT_EQ(tip.ControlId, 1);  // it still has its id and table entry
  EXPECT_EQ(ControlAt(1), &tip);
}

// The record sets no width, so the creator supplies 480. That width is checked in the record
// alone; for the window, the position and height are compared.
TEST_F(KindsTest, TheToolbarIsCreatedAtTheTopLeft40PixelsHigh) {
  MakeForm(Form);
  ControlRecord bar;
  CurrentObject = &bar;
  const HWND window = CreateToolbar();
  EXPECT_EQ(bar.X, 0);
  EXPECT_EQ(bar.Y, 0);
  EXPECT_EQ(bar.Width, 480);
  EXPECT_EQ(bar.Height, 40);
  const RECT r = RectInParent(window);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom - r.top, 40);
}

// Position and height are overwritten whatever they held (30, 50 and 90 become 0, 0 and 40), but
// the width of 200 survives.
TEST_F(KindsTest, TheToolbarKeepsAWidthTheRecordAlreadyHeld) {
  MakeForm(Form);
  ControlRecord bar;
  bar.X = 30;
  bar.Y = 50;
  bar.Width = 200;
  bar.Height = 90;
  CurrentObject = &bar;
  CreateToolbar();
  EXPECT_EQ(bar.X, 0);
  EXPECT_EQ(bar.Y, 0);
  EXPECT_EQ(bar.Width, 200);
  EXPECT_EQ(bar.Height, 40);
}

// Unlike the toolbar's width, a text colour set before the call does not survive: white is
// replaced by the preset.
TEST_F(KindsTest, TheProgressBarLeavesItsPresetTextColourInTheRecord) {
  MakeForm(Form);
  ControlRecord bar;
  bar.TextColor = 0x00FFFFFF;
  CurrentObject = &bar;
  ASSERT_NE(CreateProgressBar(), nullptr);
  EXPECT_EQ(bar.TextColor, 0x006B2108u);
}

// The first creation fails only as long as nothing has registered the common classes before it, so
// no other common kind may be created ahead of it here.
TEST_F(KindsTest, TheDateTimePickerNeedsTheCommonClassesRegisteredFirst) {
  MakeForm(Form);
  ControlRecord before, after, header;
  CurrentObject = &before;
  EXPECT_EQ(CreateDateTimePicker(), nullptr);
  EXPECT_EQ(before.Handle, nullptr);
  // The id and table entry are given out even though no window results, so a valid id does not
  // prove that a Handle exists.
  EXPECT_EQ(before.ControlId, 1);  // registered all the same
  EXPECT_STREQ(before.ClassName, "SysDateTimePick32");

  // Any common kind registers the classes.
  CurrentObject = &header;
  CreateHeader();
  CurrentObject = &after;
  EXPECT_NE(CreateDateTimePicker(), nullptr);
  EXPECT_EQ(strcasecmp(ClassOf(after.Handle).c_str(), "SysDateTimePick32"), 0);
}

TEST_F(KindsTest, CreateCommonControlRegistersTheClassesAndCreatesTheClassGiven) {
  MakeForm(Form);
  ControlRecord r;
  CurrentObject = &r;
  const HWND window = CreateCommonControl("msctls_progress32", 0x50000000);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(r.ClassName, "msctls_progress32");
  EXPECT_EQ(r.Style, 0x50000000u);
  EXPECT_EQ(r.Parent, Form.Handle);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // The control created was a progress bar, so finding the date-time picker's class shows that the
  // call registered more than the class it was given.
  EXPECT_TRUE(GetClassInfoExA(nullptr, "SysDateTimePick32", &wc));
}

// Depends on the rich edit library not being loaded when the test starts; the first query checks
// that.
TEST_F(KindsTest, TheRichEditClassExistsOnlyAfterTheLibraryIsLoaded) {
  MakeForm(Form);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  EXPECT_FALSE(GetClassInfoExA(nullptr, "RichEdit20a", &wc));
  // The same record as a multi-line edit of the rich class, without the library.
  ControlRecord early;
  early.ClassName = "RichEdit20a";
  early.Style = 0x543151C4;
  // Set by hand because CreateControlWindow is called directly here. With class, style and parent
  // all in place, the missing library is what remains to explain the null result.
  early.Parent = Form.Handle;
  CurrentObject = &early;
  EXPECT_EQ(CreateControlWindow(), nullptr);

  ControlRecord rich;
  CurrentObject = &rich;
  ASSERT_NE(CreateRichEdit(), nullptr);
  EXPECT_TRUE(GetClassInfoExA(nullptr, "RichEdit20a", &wc));
  // Loading again on every call is harmless.
  ControlRecord another;
  CurrentObject = &another;
  EXPECT_NE(CreateRichEdit(), nullptr);
}

// With no form to fall back on, Parent stays null, and Windows refuses to create a WS_CHILD window
// without a parent. The record is still registered and takes id 0, which a form would otherwise
// have used.
TEST_F(KindsTest, AKindCreatedBeforeAnyFormHasNoWindow) {
  ControlRecord r;
  CurrentObject = &r;
  EXPECT_EQ(CreateEdit(), nullptr);
  EXPECT_EQ(r.Parent, nullptr);
  EXPECT_EQ(r.ControlId, 0);  // the first id handed out
  EXPECT_EQ(ControlAt(0), &r);
}

}  // namespace
