// The dialog manager on the headless host: dialogs made from both template layouts,
// the modal loop, DefDlgProcA's rules, the keyboard interface and the item calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/resource_table.h"
#include "platform/user/dialog_fixture.h"
#include "support/test_form.h"
#include "user/dialog_template.h"
#include "w32x/gdi_debug.h"

namespace {

using namespace dialogtest;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// DS_SETFONT is left out on purpose: the builder adds it whenever a point size is given, as
// EveryClass does.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// One control of every predefined class, by ordinal, at known dialog-unit rectangles.
TemplateBuilder EveryClass(bool extended) {
  // The ids run from 10 to 15 in the order of the items, and the tests below pick out single
  // controls by them.
  TemplateBuilder t(extended, kPopup, 10, 10, 200, 120, "Every class", 8, "MS Sans Serif");
  t.Item({kChild | BS_PUSHBUTTON | WS_TABSTOP, 7, 7, 50, 14, 10, kButton, "", "&Push", {}});
  t.Item({kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 25, 60, 12, 11, kEdit, "", "text", {}});
  t.Item({kChild | SS_LEFT, 70, 7, 40, 8, 12, kStatic, "", "Label", {}});
  t.Item({kChild | WS_BORDER, 7, 40, 60, 40, 13, kListBox, "", "", {}});
  t.Item({kChild | SBS_HORZ, 70, 40, 60, 10, 14, kScrollBar, "", "", {}});
  t.Item({kChild | CBS_DROPDOWNLIST, 70, 55, 60, 50, 15, kComboBox, "", "", {}});
  return t;
}

// The parameter is the builder's `extended` flag, so each test runs once on the classic layout and
// once on the extended one.
class Layouts : public DialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Layouts, EveryPredefinedClassIsMadeAtItsDialogUnitRectangle) {
  const TemplateBuilder t = EveryClass(GetParam());
  // The 77 must come back as the lparam of WM_INITDIALOG, which the logging procedure stores in
  // initParam.
  const HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, LoggingDialogProc, 77);
  ASSERT_NE(dialog, nullptr);
  char name[32];
  GetClassNameA(dialog, name, sizeof name);
  EXPECT_STREQ(name, "#32770");
  EXPECT_EQ(Log().initParam, 77);
  GetWindowTextA(dialog, name, sizeof name);
  EXPECT_STREQ(name, "Every class");

  // The dialog's font: 8 points at 96 dpi is an 11-pixel em, sent to the dialog and
  // every control.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTA lf{};
  GetObjectA(font, sizeof lf, &lf);
  // 8 * 96 / 72 = 10.67, rounded to 11. The height is negative because it gives the em height, not
  // the cell height.
  EXPECT_EQ(lf.lfHeight, -11);
  const SIZE base = DocumentedBaseUnits(font);

  struct Expected {
    int id;
    const char* cls;
    const char* text;
    RECT units;
  };
  // The rectangles are in dialog units with the far edges worked out from the template: the button
  // at 7,7 with size 50 by 14 ends at 57,21.
  const Expected expected[] = {{10, "Button", "&Push", {7, 7, 57, 21}},   {11, "Edit", "text", {7, 25, 67, 37}},
                               {12, "Static", "Label", {70, 7, 110, 15}}, {13, "ListBox", "", {7, 40, 67, 80}},
                               {14, "ScrollBar", "", {70, 40, 130, 50}},  {15, "ComboBox", "", {70, 55, 130, 105}}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const HWND control = GetDlgItem(dialog, e.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetDlgCtrlID(control), e.id);
    GetClassNameA(control, name, sizeof name);
    // Window class names are not case-sensitive, so the spelling a control reports is compared
    // without regard to case.
    EXPECT_EQ(strcasecmp(name, e.cls), 0) << name;
    char text[32];
    GetDlgItemTextA(dialog, e.id, text, sizeof text);
    EXPECT_STREQ(text, e.text);
    // Scroll bars keep no font.
    if (e.id != 14) {
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font);
    }
    // Independent arithmetic: x by a quarter of the base width, y by an eighth of the height.
    RECT r;
    GetWindowRect(control, &r);
    // The RECT is passed as two POINTs, which takes both corners from screen coordinates to the
    // dialog's client area in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // The right edge is mapped from x + cx and not from a width of its own. With a base width of
    // 6, for example, the button's 7 gives (7 * 6 + 2) / 4 = 11 and its 57 gives (57 * 6 + 2) / 4
    // = 86.
    EXPECT_EQ(r.left, MulDivRound(e.units.left, base.cx, 4));
    EXPECT_EQ(r.top, MulDivRound(e.units.top, base.cy, 8));
    EXPECT_EQ(r.right, MulDivRound(e.units.right, base.cx, 4));
    // List and combo boxes choose their own heights.
    if (e.id != 13 && e.id != 15) {
      EXPECT_EQ(r.bottom, MulDivRound(e.units.bottom, base.cy, 8));
    }
    // MapDialogRect has to agree with the places where the dialog manager really put the controls,
    // so its result is checked against the window rectangles. The bottom edge is left out because
    // list and combo boxes do not keep theirs.
    RECT mapped = e.units;
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped.left, r.left);
    EXPECT_EQ(mapped.right, r.right);
  }
  // The client area is the template's size; hidden, as the template has no WS_VISIBLE.
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, MulDivRound(200, base.cx, 4));
  EXPECT_EQ(client.bottom, MulDivRound(120, base.cy, 8));
  EXPECT_FALSE(IsWindowVisible(dialog));
  // The template's extended style is 0, so this bit can come only from DS_MODALFRAME in kPopup.
  EXPECT_NE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
  EXPECT_TRUE(DestroyWindow(dialog));
}

// The generator names the two runs Classic for false and Extended for true, so a failing layout
// can be read from the test's name.
INSTANTIATE_TEST_SUITE_P(Both, Layouts, ::testing::Values(false, true), [](const auto& caseInfo) {
  return caseInfo.param ? std::string("Extended") : std::string("Classic");
});

// Every prefix of a template ends inside some field: the reader refuses each one and
// reads the whole.
TEST(DialogTemplate, EveryTruncationIsRefusedInBothLayouts) {
  for (bool extended : {false, true}) {
    TemplateBuilder t = EveryClass(extended);
    // A seventh item brings in what EveryClass lacks: a class given by name, and creation data of
    // odd length, which the builder pads by one byte.
    t.Item({kChild, 0, 0, 10, 10, 20, 0, "CustomClass", "x", {1, 2, 3}});
    user::dialogs::DialogTemplate read;
    ASSERT_TRUE(user::dialogs::ReadDialogTemplate(t.Get(), t.Bytes(), &read)) << extended;
    EXPECT_EQ(read.extended, extended);
    ASSERT_EQ(read.items.size(), 7u);
    EXPECT_EQ(read.faceName, "MS Sans Serif");
    EXPECT_EQ(read.items[6].className, "CustomClass");
    // The creation data as WM_CREATE gets it: its size word (counting itself), then the bytes.
    EXPECT_EQ(read.items[6].creationData, (std::vector<uint8_t>{5, 0, 1, 2, 3}));
    // Sizes count bytes, so odd ones, which cut a WORD in half, are tried as well. Each call
    // passes the same buffer and only the stated size shrinks; the reader has to judge by that
    // size.
    for (size_t size = 0; size < t.Bytes(); ++size) {
      // The last item's padding byte of creation data is not part of the template's content.
      if (size + 1 == t.Bytes()) continue;
      EXPECT_FALSE(user::dialogs::ReadDialogTemplate(t.Get(), size, &read)) << extended << " " << size;
    }
  }
}

TEST(DialogTemplate, UnknownClassOrdinalIsRefused) {
  TemplateBuilder t(false, kPopup, 0, 0, 10, 10, "x");
  // The predefined ordinals end at 0x0085, the combo box, so 0x0086 is the first value past the
  // range.
  t.Item({kChild, 0, 0, 10, 10, 1, 0x0086, "", "", {}});
  user::dialogs::DialogTemplate read;
  EXPECT_FALSE(user::dialogs::ReadDialogTemplate(t.Get(), t.Bytes(), &read));
}

// A control of the program's own class sees the creation data in WM_CREATE.
std::vector<uint8_t> g_created;
// Copies the creation data into g_created while WM_CREATE is being handled. The first two bytes
// are the length, low byte first, and include themselves, so a length of 6 copies 6 bytes. It
// reads through the pointer without a test, so controls of this class need creation data in their
// template.
LRESULT CALLBACK CustomProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    const auto* data = static_cast<const uint8_t*>(cs->lpCreateParams);
    g_created.assign(data, data + (data[0] | (data[1] << 8)));
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(DialogTest, CustomControlsGetTheirCreationData) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = CustomProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DialogTestCustom";
  RegisterClassExA(&wc);
  for (bool extended : {false, true}) {
    // Cleared for each layout, so that a second dialog whose control got no WM_CREATE could not
    // pass on the bytes left by the first.
    g_created.clear();
    TemplateBuilder t(extended, kPopup, 0, 0, 100, 50, "custom");
    t.Item({kChild, 0, 0, 10, 10, 5, 0, "DialogTestCustom", "", {9, 8, 7, 6}});
    // The class was registered for this module, so the same instance is passed for the dialog
    // manager to find it.
    const HWND dialog = CreateDialogIndirectParamA(wc.hInstance, t.Get(), nullptr, LoggingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Four data bytes and the two-byte size word make 6, in the classic and the extended layout
    // alike.
    EXPECT_EQ(g_created, (std::vector<uint8_t>{6, 0, 9, 8, 7, 6})) << extended;
    // The dialog, and the custom control with it, must be gone before the class is unregistered,
    // as a class with live windows cannot be.
    DestroyWindow(dialog);
  }
  UnregisterClassA("DialogTestCustom", wc.hInstance);
}

TEST_F(DialogTest, ATemplateNamingAnUnknownClassFailsUnlessToldNotTo) {
  TemplateBuilder t(false, kPopup, 0, 0, 100, 50, "x");
  t.Item({kChild, 0, 0, 10, 10, 5, 0, "NoSuchClass", "", {}});
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0), nullptr);
  // The two calls report the same failure differently: the modeless one with a null window, the
  // modal one with -1, which leaves 0 free as a dialog's result.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0), -1);
  TemplateBuilder lenient(false, kPopup | DS_NOFAILCREATE, 0, 0, 100, 50, "x");
  lenient.Item({kChild, 0, 0, 10, 10, 5, 0, "NoSuchClass", "", {}});
  const HWND dialog = CreateDialogIndirectParamA(nullptr, lenient.Get(), nullptr, LoggingDialogProc, 0);
  EXPECT_NE(dialog, nullptr);
  // DS_NOFAILCREATE lets the dialog come up without the control that could not be made; it does
  // not put anything else in its place.
  EXPECT_EQ(GetDlgItem(dialog, 5), nullptr);
}

// The template's font lives as long as the dialog and goes with it, also when the
// program sets a font of its own meanwhile; a failed creation leaves none behind.
TEST_F(DialogTest, TheTemplatesFontIsDeletedWithTheDialog) {
  // Created before the count is taken, so it is part of `before` and the later differences concern
  // the template's font alone.
  const HFONT own = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const int before = w32x::GdiLiveObjectCount(OBJ_FONT);
  const TemplateBuilder t = EveryClass(false);
  const HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  // One font is made for the dialog and its six controls together, not one for each.
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_FONT), before + 1);
  // From here WM_GETFONT names the program's font, so the dialog has to remember its own font in
  // another way to be able to delete it.
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), own);
  DestroyWindow(dialog);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_FONT), before);
  LOGFONTA lf{};
  // GetObjectA returns the structure's size only for a live object, so this shows that the font
  // set by the program was not deleted.
  EXPECT_EQ(GetObjectA(own, sizeof lf, &lf), static_cast<int>(sizeof lf)) << "the program's font is its own";

  // The unknown class makes creation fail after a font was asked for, which is the path where one
  // could be left behind.
  TemplateBuilder failing(false, kPopup, 0, 0, 100, 50, "x", 8, "MS Sans Serif");
  failing.Item({kChild, 0, 0, 10, 10, 5, 0, "NoSuchClass", "", {}});
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, failing.Get(), nullptr, LoggingDialogProc, 0), nullptr);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_FONT), before);
  DeleteObject(own);
}

TEST_F(DialogTest, GetDialogBaseUnitsAreThoseOfTheSystemFont) {
  const SIZE base = DocumentedBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  // The width is in the low word and the height in the high word.
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), base.cx);
  EXPECT_EQ(HIWORD(units), base.cy);
  // A template without DS_SETFONT lays out in the same units.
  TemplateBuilder t(false, kPopup, 0, 0, 40, 16, "system");
  const HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0);
  // The whole 40 by 16 template is mapped: 40 units are 10 base widths and 16 units are 2 base
  // heights.
  RECT r{0, 0, 40, 16};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  EXPECT_EQ(r.right, MulDivRound(40, base.cx, 4));
  EXPECT_EQ(r.bottom, MulDivRound(16, base.cy, 8));
  EXPECT_FALSE(MapDialogRect(nullptr, &r));
}

// The tab and group order template: a label, an edit, a check box, a group of three
// radio buttons (the middle one disabled), a hidden button, OK and Cancel.
TemplateBuilder Form(DWORD extraStyle = 0) {
  // The default point size and style are shared by the tests below; extraStyle adds bits such as
  // WS_VISIBLE or DS_NOIDLEMSG. The title must stay "Form", because FormDialog and RunForm find
  // the dialog by it.
  TemplateBuilder t(false, kPopup | extraStyle, 20, 20, 180, 100, "Form", 8, "MS Sans Serif");
  t.Item({kChild | SS_LEFT, 5, 5, 30, 8, 100, kStatic, "", "&Name:", {}});
  t.Item({kChild | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 40, 5, 80, 12, 101, kEdit, "", "", {}});
  t.Item({kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 5, 20, 60, 10, 102, kButton, "", "E&xtra", {}});
  // WS_GROUP opens a group that runs up to the next control with the style: 103, 104 and 105
  // belong together because 106 starts a new one. Only the first has WS_TABSTOP.
  t.Item({kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 35, 40, 10, 103, kButton, "", "&One", {}});
  t.Item({kChild | WS_DISABLED | BS_AUTORADIOBUTTON, 50, 35, 40, 10, 104, kButton, "", "&Two", {}});
  t.Item({kChild | BS_AUTORADIOBUTTON, 95, 35, 40, 10, 105, kButton, "", "T&hree", {}});
  // The missing WS_VISIBLE, with WS_TABSTOP still set, is what hides the button and makes it a
  // case for the tab order to skip.
  t.Item({WS_CHILD | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 5, 60, 40, 14, 106, kButton, "", "Hidden", {}});
  t.Item({kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 70, 80, 50, 14, IDOK, kButton, "", "OK", {}});
  // Cancel has no WS_GROUP, so it shares OK's group and the arrow keys move between the two.
  t.Item({kChild | WS_TABSTOP | BS_PUSHBUTTON, 125, 80, 50, 14, IDCANCEL, kButton, "", "Cancel", {}});
  return t;
}

// Runs the form modally; each step runs from inside its loop, and a last step cancels it.
INT_PTR RunForm(const TemplateBuilder& t, std::vector<w32x::ScriptStep> steps, HWND owner = nullptr) {
  Log().endOnCommand = true;
  // The last step keeps a test from hanging in the modal loop. Its result 999 is one that no other
  // step uses, so a test that gets it knows that nothing ended the dialog earlier. If the dialog
  // has gone already, the step does nothing.
  steps.push_back([] {
    if (const HWND dialog = w32x::FindTopLevelWindow("#32770", "Form")) EndDialog(dialog, 999);
  });
  // The script has to be in place first, since DialogBoxIndirectParamA returns only when the
  // dialog has ended.
  w32x::RunScript(std::move(steps));
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), owner, LoggingDialogProc, 5);
}

// The modal call gives the test no handle while it runs, so the steps look the dialog up by class
// and title. The result is null when no such dialog is open.
HWND FormDialog() { return w32x::FindTopLevelWindow("#32770", "Form"); }

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndReturnsEndDialogsResult) {
  testsupport::RegisterFormClass("DialogTestOwner", DefWindowProcA, RGB(0, 128, 255));
  const HWND owner = CreateWindowExA(0, "DialogTestOwner", "owner", WS_OVERLAPPEDWINDOW, 50, 40, 500, 400, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  // The expectations sit in a step, and a step that never ran would fail nothing; the flag proves
  // that it did.
  bool checked = false;
  const INT_PTR result =
      RunForm(Form(), {[&] {
                const HWND dialog = FormDialog();
                // An ASSERT in a lambda leaves only that lambda, so the script goes on with the
                // next step.
                ASSERT_NE(dialog, nullptr);
                EXPECT_FALSE(IsWindowEnabled(owner));
                EXPECT_TRUE(IsWindowVisible(dialog));
                EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
                EXPECT_EQ(Log().initParam, 5);
                // Template coordinates count from the owner's client area.
                POINT origin{0, 0};
                ClientToScreen(owner, &origin);
                RECT r;
                GetWindowRect(dialog, &r);
                const SIZE base = DocumentedBaseUnits(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
                // The form's template position is 20,20 in dialog units, and here it is added to
                // the owner's client origin, not to the corner of the screen.
                EXPECT_EQ(r.left, origin.x + MulDivRound(20, base.cx, 4));
                EXPECT_EQ(r.top, origin.y + MulDivRound(20, base.cy, 8));
                checked = true;
                // The dialog ends with 42 before the closing step of RunForm can run, so 42 and
                // not 999 must come back.
                EndDialog(dialog, 42);
              }},
              owner);
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FormDialog(), nullptr);
}

// EndDialog enables the owner before the dialog hides, so that the owner, not
// nothing, is active and has the focus as soon as the dialog is gone.
TEST_F(DialogTest, EndingAModalDialogGivesTheActivationBackToItsOwner) {
  testsupport::RegisterFormClass("DialogTestActiveOwner", DefWindowProcA, RGB(0, 128, 255));
  const HWND owner = CreateWindowExA(0, "DialogTestActiveOwner", "owner", WS_OVERLAPPEDWINDOW, 50, 40, 500, 400,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  // The owner must be active to begin with, or its activation after the dialog would say nothing
  // about what EndDialog did.
  ASSERT_EQ(GetActiveWindow(), owner);
  RunForm(Form(), {[&] {
            const HWND dialog = FormDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(GetActiveWindow(), dialog);
            EndDialog(dialog, IDOK);
            // These checks run straight after EndDialog, still inside the step, so the owner must
            // already be enabled and active before the modal call has returned.
            EXPECT_TRUE(IsWindowEnabled(owner));
            EXPECT_FALSE(IsWindowVisible(dialog));
            EXPECT_EQ(GetActiveWindow(), owner);
          }},
          owner);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
}

// The owner's procedure counts WM_ENTERIDLE from the dialog.
int g_idleCount = 0;
LRESULT CALLBACK IdleOwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Counts only idle messages that come from a dialog box and name the form as their source, so
  // other modal loops and windows do not add to the number.
  if (message == WM_ENTERIDLE && wparam == MSGF_DIALOGBOX && reinterpret_cast<HWND>(lparam) == FormDialog()) {
    ++g_idleCount;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(DialogTest, TheOwnerHearsWmEnterIdleUnlessDsNoIdleMsg) {
  testsupport::RegisterFormClass("DialogTestIdleOwner", IdleOwnerProc, RGB(0, 128, 255));
  const HWND owner = CreateWindowExA(0, "DialogTestIdleOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 500,
                                     400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  for (bool quiet : {false, true}) {
    g_idleCount = 0;
    // Starts at -1, so if the second step never ran, neither the check for 0 nor the one for at
    // least 1 would pass.
    int seen = -1;
    // Two idle turns: the second step sees what the first wait told the owner.
    RunForm(Form(quiet ? DS_NOIDLEMSG : 0), {[] {}, [&] { seen = g_idleCount; }}, owner);
    if (quiet) {
      EXPECT_EQ(seen, 0);
    } else {
      // At least one, not exactly one, as the test does not depend on how often the loop waits.
      EXPECT_GE(seen, 1);
    }
  }
}

TEST_F(DialogTest, ModalLoopPostsQuitAgainAndBadInputFails) {
  w32x::RunScript({[] { PostQuitMessage(3); }});
  // WM_QUIT ends the modal loop with the result 0. Form() lives until the end of the whole
  // statement, so its words stay valid throughout the modal call.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, Form().Get(), nullptr, LoggingDialogProc, 0), 0);
  MSG msg{};
  // The modal loop took WM_QUIT from the queue, so it has to post it again with the same exit
  // code, 3; otherwise the program's main loop would never learn that it should stop.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  // A missing template and an owner handle that is no window are both refused with -1 before any
  // dialog is shown, which is why no script is needed here.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, LoggingDialogProc, 0), -1);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, Form().Get(), reinterpret_cast<HWND>(0x7FFF0001), LoggingDialogProc, 0),
            -1);
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstTabStopFalseKeepsTheProceduresChoice) {
  RunForm(Form(), {[] {
            // The wparam of WM_INITDIALOG is the control proposed for the focus: the edit 101,
            // because the label before it is no tab stop.
            EXPECT_EQ(Log().initFocus, GetDlgItem(FormDialog(), 101));
            EXPECT_EQ(FocusId(), 101);
          }});
  // Clears what the first run recorded before a different answer and a hook are set up; RunForm
  // turns endOnCommand on again by itself.
  Log() = DialogLog{};
  Log().initResult = FALSE;
  Log().hook = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    // The hook returns 0, so the message goes on to the logging procedure, which answers FALSE
    // from initResult. That answer tells the dialog manager to leave the focus on Cancel.
    if (message == WM_INITDIALOG) SetFocus(GetDlgItem(dialog, IDCANCEL));
    return 0;
  };
  RunForm(Form(), {[] { EXPECT_EQ(FocusId(), IDCANCEL); }});
}

// A key, or a key with Shift, pressed in the form; then where the focus is.
struct Move {
  UINT vk;
  bool shift;
  int focusAfter;
};

// A named list of moves that starts with the focus on the edit, where the form opens.
struct Navigation {
  const char* name;
  std::vector<Move> moves;
};

// Lets the test framework print a case by its name; without it the parameter would be shown as raw
// bytes.
void PrintTo(const Navigation& n, std::ostream* out) { *out << n.name; }

// Holds Shift down round the key if asked. ch is the character that goes with the key, 0 for keys
// such as Tab and the arrows that are used here without one.
void Press(UINT vk, bool shift, char ch = 0) {
  if (shift) w32x::KeyDown(VK_SHIFT);
  w32x::PressKey(vk, ch);
  if (shift) w32x::KeyUp(VK_SHIFT);
}

class Navigations : public DialogTest, public ::testing::WithParamInterface<Navigation> {};

TEST_P(Navigations, MoveTheFocusInTabAndGroupOrder) {
  std::vector<w32x::ScriptStep> steps;
  int index = 0;
  for (const Move& m : GetParam().moves) {
    // The key and the check are separate steps, so the dialog's loop can handle the key in
    // between. Both lambdas copy what they need, because they run after this loop has finished.
    steps.push_back([m] { Press(m.vk, m.shift); });
    steps.push_back([m, index] { EXPECT_EQ(FocusId(), m.focusAfter) << "after move " << index; });
    ++index;
  }
  RunForm(Form(), std::move(steps));
}

INSTANTIATE_TEST_SUITE_P(Keys, Navigations,
                         ::testing::Values(
                             // Tab skips the label (no WS_TABSTOP), the hidden button and the radio buttons
                             // after the group's first; it wraps from Cancel to the edit.
                             Navigation{"tab_forward",
                                        {{VK_TAB, false, 102},
                                         {VK_TAB, false, 103},
                                         {VK_TAB, false, IDOK},
                                         {VK_TAB, false, IDCANCEL},
                                         {VK_TAB, false, 101}}},
                             Navigation{"shift_tab_back",
                                        {{VK_TAB, true, IDCANCEL}, {VK_TAB, true, IDOK}, {VK_TAB, true, 103}}},
                             // The arrows stay inside the radio group, skipping the disabled one, wrapping.
                             Navigation{"arrows_in_group",
                                        {{VK_TAB, false, 102},
                                         {VK_TAB, false, 103},
                                         {VK_DOWN, false, 105},
                                         {VK_DOWN, false, 103},
                                         {VK_UP, false, 105},
                                         {VK_RIGHT, false, 103}}},
                             // The push buttons' group: OK and Cancel.
                             Navigation{"arrows_among_buttons",
                                        {{VK_TAB, true, IDCANCEL}, {VK_LEFT, false, IDOK}, {VK_LEFT, false, IDCANCEL}}},
                             // An edit keeps the arrows for itself.
                             Navigation{"edit_keeps_arrows", {{VK_DOWN, false, 101}, {VK_RIGHT, false, 101}}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(DialogTest, ArrowsOntoAnAutomaticRadioButtonCheckIt) {
  // From the edit three Shift+Tab presses go back past Cancel and OK to the first radio button;
  // the hidden button is skipped. Down then passes over the disabled 104 and lands on 105.
  RunForm(Form(), {[] { Press(VK_TAB, true); },  // Cancel
                   [] { Press(VK_TAB, true); },  // OK
                   [] { Press(VK_TAB, true); },  // One
                   [] { Press(VK_DOWN, false); },
                   [] {
                     EXPECT_EQ(IsDlgButtonChecked(FormDialog(), 105), static_cast<UINT>(BST_CHECKED));
                     EXPECT_EQ(IsDlgButtonChecked(FormDialog(), 103), static_cast<UINT>(BST_UNCHECKED));
                   }});
}

// The button type is a number in the low style bits, not a set of flags, so the bits are masked
// out and compared as a whole.
bool IsDefault(int id) {
  return (GetWindowLongA(GetDlgItem(FormDialog(), id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

TEST_F(DialogTest, TheDefaultFrameFollowsTheFocusAmongPushButtonsAndComesBack) {
  RunForm(Form(), {[] {
                     // The low word is the default button's id, and DC_HASDEFID in the high word
                     // says that there is one.
                     EXPECT_EQ(SendMessageA(FormDialog(), DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
                     EXPECT_TRUE(IsDefault(IDOK));
                     Press(VK_TAB, true);
                   },
                   [] {
                     // On Cancel: Cancel shows the frame, OK loses it; DM_GETDEFID is unchanged.
                     EXPECT_TRUE(IsDefault(IDCANCEL));
                     EXPECT_FALSE(IsDefault(IDOK));
                     EXPECT_EQ(LOWORD(SendMessageA(FormDialog(), DM_GETDEFID, 0, 0)), IDOK);
                     // Cancel is the last tab stop, so Tab wraps to the edit, which is not a push
                     // button.
                     Press(VK_TAB, false);
                   },
                   [] {
                     // Off the push buttons: the frame returns to the default button.
                     EXPECT_TRUE(IsDefault(IDOK));
                     EXPECT_FALSE(IsDefault(IDCANCEL));
                     // The focus is on the edit now, so the frame has to move from OK to Cancel at
                     // once through the message itself and not through a change of focus.
                     SendMessageA(FormDialog(), DM_SETDEFID, IDCANCEL, 0);
                   },
                   [] {
                     EXPECT_TRUE(IsDefault(IDCANCEL));
                     EXPECT_FALSE(IsDefault(IDOK));
                     EXPECT_EQ(SendMessageA(FormDialog(), DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
                   }});
}

// A key pressed with the focus on a control, and the command the dialog then gets.
struct Answer {
  const char* name;
  int focusTabs;  // Tab presses first
  UINT vk;
  char ch;
  bool alt;
  int setDefault;  // DM_SETDEFID first, 0 for none
  std::vector<std::pair<UINT, WPARAM>> commands;
};

void PrintTo(const Answer& a, std::ostream* out) { *out << a.name; }

class Answers : public DialogTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(Answers, KeysBecomeTheDocumentedCommands) {
  const Answer& a = GetParam();
  // The dialog must stay open after OK or Cancel, because the comparison happens in a later step.
  Log().endOnCommand = false;
  std::vector<w32x::ScriptStep> steps;
  // The case is copied into the lambda, since the step runs later from inside the modal loop.
  if (a.setDefault) steps.push_back([a] { SendMessageA(FormDialog(), DM_SETDEFID, a.setDefault, 0); });
  for (int i = 0; i < a.focusTabs; ++i) steps.push_back([] { Press(VK_TAB, false); });
  steps.push_back([a] {
    // Opening the form and tabbing through it may send notifications of their own, so the log is
    // emptied immediately before the key under test.
    Log().commands.clear();
    // Alt is held round the key, which makes it arrive as a system key and so as a mnemonic even
    // when the edit has the focus.
    if (a.alt) w32x::KeyDown(VK_MENU);
    w32x::PressKey(a.vk, a.ch);
    if (a.alt) w32x::KeyUp(VK_MENU);
  });
  // This is a step of its own, so that the loop has turned the key into commands before they are
  // compared.
  steps.push_back([a] { EXPECT_EQ(Log().commands, a.commands); });
  w32x::RunScript(std::move(steps));
  // The dialog ends when the script runs out and the loop sees WM_QUIT.
  DialogBoxIndirectParamA(nullptr, Form().Get(), nullptr, LoggingDialogProc, 0);
}

using Commands = std::vector<std::pair<UINT, WPARAM>>;

// Four Tab presses go from the edit over 102, 103 and OK to Cancel, hence the 4 in
// enter_on_cancel_is_cancel. In mnemonic_without_alt one Tab puts the focus on the check box, and
// h belongs to 105, the radio button titled T&hree.
INSTANTIATE_TEST_SUITE_P(
    Keys, Answers,
    ::testing::Values(
        Answer{"enter_in_edit_is_default", 0, VK_RETURN, '\r', false, 0, Commands{{IDOK, BN_CLICKED}}},
        Answer{"enter_on_cancel_is_cancel", 4, VK_RETURN, '\r', false, 0, Commands{{IDCANCEL, BN_CLICKED}}},
        Answer{"enter_after_setdefid", 0, VK_RETURN, '\r', false, IDCANCEL, Commands{{IDCANCEL, BN_CLICKED}}},
        Answer{"escape_is_cancel", 0, VK_ESCAPE, 0x1B, false, 0, Commands{{IDCANCEL, BN_CLICKED}}},
        // The check box's mnemonic without Alt, from a button that wants no characters:
        // the box is clicked (and so notifies).
        Answer{"mnemonic_without_alt", 1, 'H', 'h', false, 0, Commands{{105, BN_CLICKED}}},
        // In the edit the letter is typed, not a mnemonic.
        Answer{"letter_in_edit_is_text", 0, 'H', 'h', false, 0, Commands{{101, EN_UPDATE}, {101, EN_CHANGE}}},
        // With Alt from the edit: the focus leaves the edit, the check box is clicked.
        Answer{"mnemonic_with_alt_from_edit", 0, 'X', 'x', true, 0, Commands{{101, EN_KILLFOCUS}, {102, BN_CLICKED}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(DialogTest, ALabelsMnemonicFocusesTheControlAfterIt) {
  // The focus is first taken to Cancel, because the form opens on the edit and ending there would
  // otherwise prove nothing.
  RunForm(Form(), {[] { Press(VK_TAB, true); },
                   [] {
                     w32x::KeyDown(VK_MENU);
                     // The N belongs to the label, which cannot take the focus itself, so it
                     // passes to the next control in the template, the edit 101.
                     w32x::PressKey('N', 'n');
                     w32x::KeyUp(VK_MENU);
                   },
                   [] { EXPECT_EQ(FocusId(), 101); }});
}

TEST_F(DialogTest, CloseIsCancelUnlessCancelIsDisabled) {
  Log().endOnCommand = true;
  // The script has no closing step here, so IDCANCEL can come only from the close request.
  w32x::RunScript({[] { w32x::RequestClose(FormDialog()); }});
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, Form().Get(), nullptr, LoggingDialogProc, 0), IDCANCEL);
  Log() = DialogLog{};
  Log().endOnCommand = true;
  // With Cancel disabled, the close request and Escape must both go unanswered. A command with
  // IDCANCEL would also end the dialog, since endOnCommand is on.
  const INT_PTR result = RunForm(Form(), {[] { EnableWindow(GetDlgItem(FormDialog(), IDCANCEL), FALSE); },
                                          [] { w32x::RequestClose(FormDialog()); }, [] { Press(VK_ESCAPE, false); },
                                          [] {
                                            for (const auto& command : Log().commands) {
                                              EXPECT_NE(command.first, static_cast<UINT>(IDCANCEL));
                                            }
                                          }});
  // The result of RunForm's closing step shows that the dialog was still open after both attempts.
  EXPECT_EQ(result, 999);
}

// A dialog procedure returns only whether it handled a message, so the real answer goes into
// DWLP_MSGRESULT before TRUE is returned. On WM_INITDIALOG it keeps the creation parameter in
// DWLP_USER, where the test reads it back.
INT_PTR CALLBACK AnsweringProc(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_USER + 7) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1234);
    return TRUE;
  }
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  return FALSE;
}

TEST_F(DialogTest, DialogProcedureSlotsAndMessageResults) {
  // The temporary template goes at the end of this statement while the dialog lives on, so the
  // test relies on the template being read only during creation.
  const HWND dialog = CreateDialogIndirectParamA(nullptr, Form().Get(), nullptr, AnsweringProc, 0x5150);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(AnsweringProc));
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 0x5150);
  // Handled: the answer is DWLP_MSGRESULT; not handled: DefDlgProcA's (0 here).
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 7, 0, 0), 1234);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 8, 0, 0), 0);
  // The class is found by its atom too.
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  // GetClassInfoExA returns the class atom, and 0x8002 is 32770, the number in the name #32770.
  // WC_DIALOG below is the same atom used as a name.
  EXPECT_EQ(GetClassInfoExA(nullptr, "#32770", &info), 0x8002);
  const HWND byAtom = CreateWindowExA(0, WC_DIALOG, "atom", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(byAtom, nullptr);
  // Without WS_VISIBLE in the template a modeless dialog stays hidden; with it, shown.
  EXPECT_FALSE(IsWindowVisible(dialog));
  // WS_VISIBLE goes into the template through extraStyle, the one difference from the hidden
  // dialog above.
  const HWND shown = CreateDialogIndirectParamA(nullptr, Form(WS_VISIBLE).Get(), nullptr, AnsweringProc, 0);
  EXPECT_TRUE(IsWindowVisible(shown));
}

// A text put into the edit and what GetDlgItemInt should make of it. The value is 0 when the text
// is refused, so `translated` is what tells a refusal from a real zero.
struct IntCase {
  const char* text;
  BOOL isSigned;
  UINT value;
  BOOL translated;
};

class DlgItemInts : public DialogTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(DlgItemInts, ReadTheDecimalTextOfTheControl) {
  const IntCase& c = GetParam();
  const HWND dialog = CreateDialogIndirectParamA(nullptr, Form().Get(), nullptr, LoggingDialogProc, 0);
  ASSERT_TRUE(SetDlgItemTextA(dialog, 101, c.text));
  // 2 is neither TRUE nor FALSE, so a call that left the variable alone would fail the check.
  BOOL translated = 2;
  EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.isSigned), c.value) << c.text;
  EXPECT_EQ(translated, c.translated) << c.text;
}

// The pairs of long numbers stand on either side of each limit: 4294967295 is the largest unsigned
// value and 4294967296 is refused; signed values run from -2147483648 to 2147483647. Leading
// blanks are skipped, but a letter after the digits, as in 12abc, refuses the entire text.
INSTANTIATE_TEST_SUITE_P(
    Texts, DlgItemInts,
    ::testing::Values(IntCase{"42", FALSE, 42, TRUE}, IntCase{"  17", TRUE, 17, TRUE},
                      IntCase{"-5", TRUE, static_cast<UINT>(-5), TRUE}, IntCase{"-5", FALSE, 0, FALSE},
                      IntCase{"", TRUE, 0, FALSE}, IntCase{"12abc", FALSE, 0, FALSE}, IntCase{"abc", TRUE, 0, FALSE},
                      IntCase{"4294967295", FALSE, 4294967295u, TRUE}, IntCase{"4294967296", FALSE, 0, FALSE},
                      IntCase{"2147483647", TRUE, 2147483647u, TRUE}, IntCase{"2147483648", TRUE, 0, FALSE},
                      IntCase{"-2147483648", TRUE, 0x80000000u, TRUE}, IntCase{"-2147483649", TRUE, 0, FALSE},
                      IntCase{"-", TRUE, 0, FALSE}));

TEST_F(DialogTest, ItemCallsReachControlsById) {
  const HWND dialog = CreateDialogIndirectParamA(nullptr, Form().Get(), nullptr, LoggingDialogProc, 0);
  char text[16] = "unchanged";
  EXPECT_TRUE(SetDlgItemInt(dialog, 101, static_cast<UINT>(-12), TRUE));
  GetDlgItemTextA(dialog, 101, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  // The same bits are written as unsigned: 4294967296 - 12 = 4294967284. The text has 10 digits,
  // which is the length the next call returns.
  EXPECT_TRUE(SetDlgItemInt(dialog, 101, static_cast<UINT>(-12), FALSE));
  EXPECT_EQ(GetDlgItemTextA(dialog, 101, text, sizeof text), 10u);
  EXPECT_STREQ(text, "4294967284");
  // No control has the id 555. The buffer still holds the last text, so the empty string
  // afterwards shows that the call clears it.
  EXPECT_EQ(GetDlgItemTextA(dialog, 555, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(SetDlgItemTextA(dialog, 555, "x"));
  // Starts as TRUE so that the FALSE of a missing control is visible as a change.
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(dialog, 555, &translated, TRUE), 0u);
  EXPECT_FALSE(translated);

  EXPECT_TRUE(CheckDlgButton(dialog, 102, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(CheckDlgButton(dialog, 555, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 555), 0u);
  // Checks 104 and clears the others from 103 to 105. That 104 is disabled does not matter here;
  // it only keeps the keyboard out.
  EXPECT_TRUE(CheckRadioButton(dialog, 103, 105, 104));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 103), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(CheckRadioButton(dialog, 103, 105, 103));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 103), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(SendDlgItemMessageA(dialog, 102, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 555, BM_GETCHECK, 0, 0), 0);

  // The tab and group order, without keys.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, 101));
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), TRUE), GetDlgItem(dialog, IDCANCEL));
  // The group search wraps inside 103 to 105: forward from the last comes the first, and back from
  // the first comes the last.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 105), FALSE), GetDlgItem(dialog, 103));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 103), TRUE), GetDlgItem(dialog, 105));
  // The check box is alone in its group, since 103 starts the next one, so the search comes back
  // to where it began.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 102), FALSE), GetDlgItem(dialog, 102));
}

// RT_DIALOG resources by id and by name.
class DialogResources : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The table's entries point into this builder's words, so it is filled first and must not
    // change while the table is registered.
    form = Form();
    // Three entries share the same bytes: one is found by the number 300, one by name, and CUT
    // claims only 40 bytes, too few for the form's items.
    table = {
        {nullptr, 5, nullptr, 300, reinterpret_cast<const uint8_t*>(form.Get()), static_cast<uint32_t>(form.Bytes())},
        {nullptr, 5, "FORM", 0, reinterpret_cast<const uint8_t*>(form.Get()), static_cast<uint32_t>(form.Bytes())},
        {nullptr, 5, "CUT", 0, reinterpret_cast<const uint8_t*>(form.Get()), 40}};
    kernel::RegisterResources(table.data(), table.size());
  }
  void TearDown() override {
    // The table is withdrawn while it and the words it points to still exist; both belong to the
    // fixture and go after TearDown.
    kernel::UnregisterResources(table.data());
    DialogTest::TearDown();
  }
  // TemplateBuilder has no default constructor, so an empty template holds the place until SetUp
  // assigns the form.
  TemplateBuilder form{false, 0, 0, 0, 0, 0, ""};
  std::vector<kernel::ResourceEntry> table;
};

TEST_F(DialogResources, AreFoundByIdAndNameAndAMissingOrCutOneFails) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  const HWND byId = CreateDialogParamA(module, MAKEINTRESOURCEA(300), nullptr, LoggingDialogProc, 0);
  ASSERT_NE(byId, nullptr);
  // Cancel is the last item, so finding it shows that the template was read to its end.
  EXPECT_NE(GetDlgItem(byId, IDCANCEL), nullptr);
  Log().endOnCommand = true;
  w32x::RunScript({[] { Press(VK_ESCAPE, false); }});
  // The resource is registered as FORM and asked for as form, so the lookup must ignore case.
  // Escape then ends the dialog with IDCANCEL.
  EXPECT_EQ(DialogBoxParamA(module, "form", nullptr, LoggingDialogProc, 0), IDCANCEL);
  EXPECT_EQ(DialogBoxParamA(module, "nothere", nullptr, LoggingDialogProc, 0), -1);
  // A resource that exists but is cut short fails like a missing one: -1 from the modal call and
  // null from the modeless one.
  EXPECT_EQ(DialogBoxParamA(module, "cut", nullptr, LoggingDialogProc, 0), -1);
  EXPECT_EQ(CreateDialogParamA(module, "cut", nullptr, LoggingDialogProc, 0), nullptr);
}

// The picture of a dialog with one default push button, against dialog-unit
// arithmetic: the face colour everywhere but the button, whose black default frame
// lies exactly on its mapped rectangle.
TEST_F(DialogTest, PixelsOfAButtonLieOnItsDialogUnitRectangle) {
  TemplateBuilder t(false, kPopup | WS_VISIBLE, 0, 0, 100, 40, "Pixels", 8, "MS Sans Serif");
  t.Item({kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 13, 50, 14, IDOK, kButton, "", "", {}});
  const HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  w32x::PumpUntilIdle();
  const SIZE base = DocumentedBaseUnits(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  // The far edges come from the template's sums, 25 + 50 = 75 and 13 + 14 = 27, each mapped on its
  // own.
  const RECT button{MulDivRound(25, base.cx, 4), MulDivRound(13, base.cy, 8), MulDivRound(75, base.cx, 4),
                    MulDivRound(27, base.cy, 8)};
  RECT client;
  GetClientRect(dialog, &client);
  ASSERT_EQ(client.right, MulDivRound(100, base.cx, 4));
  ASSERT_EQ(client.bottom, MulDivRound(40, base.cy, 8));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const COLORREF pixel = w32x::ClientPixel(dialog, x, y);
      // Right and bottom are exclusive, so the frame's last column and row are at right - 1 and
      // bottom - 1.
      const bool inside = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
      const bool onFrame =
          inside && (x == button.left || x == button.right - 1 || y == button.top || y == button.bottom - 1);
      if (!inside) {
        // ASSERT stops at the first wrong pixel and names its place; with EXPECT one shifted edge
        // would report hundreds.
        ASSERT_EQ(pixel, face) << x << "," << y;
      } else if (onFrame) {
        // Pixels within the frame are not compared, as the button's own face and shading are not
        // what this test is about.
        ASSERT_EQ(pixel, RGB(0, 0, 0)) << x << "," << y;
      }
    }
  }
}

// A static control whose title is an ordinal shows that icon of the module (here the
// system's, with no module).
TEST_F(DialogTest, AnIconStaticNamedByOrdinalShowsTheIcon) {
  TemplateBuilder t(false, kPopup, 0, 0, 100, 40, "Icon");
  // The title as an ordinal: 0xFFFF, then the icon's id.
  ItemSpec icon{kChild | SS_ICON, 5, 5, 20, 20, 7, kStatic, "", "", {}};
  t.Item(icon);
  // The builder writes titles only as strings, so the ordinal is put into a copy of its words.
  std::vector<WORD> words = t.Words();
  // The builder wrote an empty title (one 0 word) before the creation-data size; make
  // it the ordinal 32515 (IDI_EXCLAMATION) in place.
  ASSERT_GE(words.size(), 2u);
  words.back() = 0;                      // no creation data
  words[words.size() - 2] = 0xFFFF;      // the title's marker...
  // Inserting before the last word turns the end from 0, 0 into 0xFFFF, 32515, 0. The
  // creation-data size has to stay last, or the reader would take the icon's number for it. This
  // works because the icon is the template's only item.
  words.insert(words.end() - 1, 32515);  // ...and the ordinal
  const HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
                                                 LoggingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND control = GetDlgItem(dialog, 7);
  ASSERT_NE(control, nullptr);
  // Any handle other than 0 will do: the test asks whether the static holds an icon, not which
  // pixels it shows.
  EXPECT_NE(SendMessageA(control, STM_GETIMAGE, IMAGE_ICON, 0), 0);
}

TEST_F(DialogTest, TheBackgroundIsWmCtlColorDlgsBrushAndDsCenterCentres) {
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // For WM_CTLCOLORDLG the dialog procedure returns the brush itself and does not use
  // DWLP_MSGRESULT. The 0 for other messages lets the logging procedure handle them.
  Log().hook = [red](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
    return message == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(red) : 0;
  };
  TemplateBuilder t(false, kPopup | WS_VISIBLE | DS_CENTER, 0, 0, 100, 40, "Red", 8, "MS Sans Serif");
  const HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, LoggingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  w32x::PumpUntilIdle();
  EXPECT_EQ(w32x::ClientPixel(dialog, 3, 3), RGB(255, 0, 0));
  RECT r;
  GetWindowRect(dialog, &r);
  // The template's position is 0,0, so the middle of the screen can come only from DS_CENTER. The
  // tolerance of 1 covers sizes that cannot be halved evenly.
  EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1);
  // The dialog paints with the brush the hook returns, so the dialog goes first, then the hook,
  // and the brush last.
  DestroyWindow(dialog);
  Log().hook = nullptr;
  DeleteObject(red);
}

}  // namespace
