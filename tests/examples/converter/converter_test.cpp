// The unit converter on the headless host: its real WinMain under a script. A user
// converts with the mouse and the keyboard, picks another quantity and direction,
// types something that is no number, clears the history and leaves with Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource.h"
#include "w32x/clock.h"
#include "w32x/testing.h"
#include "windows.h"

namespace {

HWND form = nullptr;

int RunConverter(std::vector<w32x::ScriptStep> steps) {
  w32x::UseHeadlessTesting(1000);
  form = nullptr;
  w32x::RunScript(std::move(steps));
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}

std::string ItemText(int id) {
  char text[128] = {};
  GetDlgItemTextA(form, id, text, sizeof text);
  return text;
}

std::vector<std::string> History() {
  std::vector<std::string> lines;
  const LRESULT count = SendDlgItemMessageA(form, IDC_HISTORY_LIST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[128] = {};
    SendDlgItemMessageA(form, IDC_HISTORY_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}

// A click in the middle of a control, after a pause that keeps two clicks from being
// a double click.
void ClickItem(int id) {
  const HWND item = GetDlgItem(form, id);
  ASSERT_NE(item, nullptr) << id;
  RECT r{};
  GetClientRect(item, &r);
  w32x::AdvanceVirtualClock(1000);
  ASSERT_TRUE(w32x::Click(item, (r.right < 20 ? r.right / 2 : 6), r.bottom / 2));
}

// Alt with a letter: the dialog's mnemonic.
void AltKey(UINT letter) {
  w32x::KeyDown(VK_MENU);
  w32x::PressKey(letter);
  w32x::KeyUp(VK_MENU);
}

// The form's top-level windows with its caption: the form, and a message box over it.
size_t WindowsCaptioned() { return w32x::FindTopLevelWindows("#32770", "Unit converter").size(); }

TEST(Converter, ConvertsWhatTheUserTypesAndKeepsAHistory) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    form = w32x::FindTopLevelWindow("#32770", "Unit converter");
    ASSERT_NE(form, nullptr);
    BOOL valid = FALSE;
    EXPECT_EQ(GetDlgItemInt(form, IDC_AMOUNT, &valid, TRUE), 100u);
    EXPECT_TRUE(valid);
    EXPECT_EQ(ItemText(IDC_QUANTITY), "Length");
    EXPECT_EQ(ItemText(IDC_TO_IMPERIAL), "&Kilometres to miles");
    EXPECT_EQ(ItemText(IDC_TO_METRIC), "&Miles to kilometres");
    EXPECT_EQ(IsDlgButtonChecked(form, IDC_TO_IMPERIAL), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(form, IDC_HISTORY), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ItemText(IDC_RESULT), "Type an amount and press Convert.");
    EXPECT_EQ(GetFocus(), GetDlgItem(form, IDC_QUANTITY));
    ClickItem(IDOK);
  });
  steps.push_back([] {
    // 100 km / 1.609344 km a mile = 62.137 mi.
    EXPECT_EQ(ItemText(IDC_RESULT), "100 km = 62.14 mi");
    EXPECT_EQ(History(), std::vector<std::string>({"100 km = 62.14 mi"}));
    // The label "&Quantity:" hands the focus to the combo box; Down picks the next
    // entries, and the radio buttons follow.
    AltKey('Q');
    w32x::PressKey(VK_DOWN);
    w32x::PressKey(VK_DOWN);
  });
  steps.push_back([] {
    EXPECT_EQ(ItemText(IDC_QUANTITY), "Temperature");
    EXPECT_EQ(ItemText(IDC_TO_IMPERIAL), "&Celsius to Fahrenheit");
    EXPECT_EQ(ItemText(IDC_TO_METRIC), "&Fahrenheit to Celsius");
    // "&Amount:" focuses the edit box with its text selected, so typing replaces it;
    // Enter is the default button, Convert.
    AltKey('A');
    w32x::TypeText("-40");
    w32x::PressKey(VK_RETURN, '\r');
  });
  steps.push_back([] {
    EXPECT_EQ(ItemText(IDC_AMOUNT), "-40");
    EXPECT_EQ(ItemText(IDC_RESULT), "-40 C = -40.00 F");
    ClickItem(IDC_TO_METRIC);
  });
  steps.push_back([] {
    EXPECT_EQ(IsDlgButtonChecked(form, IDC_TO_METRIC), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(form, IDC_TO_IMPERIAL), static_cast<UINT>(BST_UNCHECKED));
    SetDlgItemInt(form, IDC_AMOUNT, 100, TRUE);
    ClickItem(IDC_ROUND);
  });
  steps.push_back([] {
    EXPECT_EQ(IsDlgButtonChecked(form, IDC_ROUND), static_cast<UINT>(BST_CHECKED));
    ClickItem(IDOK);
  });
  steps.push_back([] {
    // (100 - 32) * 5 / 9 = 37.8 C, rounded to 38.
    EXPECT_EQ(ItemText(IDC_RESULT), "100 F = 38 C");
    EXPECT_EQ(History(), std::vector<std::string>({"100 km = 62.14 mi", "-40 C = -40.00 F", "100 F = 38 C"}));
    EXPECT_EQ(SendDlgItemMessageA(form, IDC_HISTORY_LIST, LB_GETCURSEL, 0, 0), 2);
    ClickItem(IDC_CLEAR);
  });
  steps.push_back([] {
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(ItemText(IDC_RESULT), "The history is empty.");
    w32x::PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunConverter(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_FALSE(IsWindow(form));
}

TEST(Converter, AnAmountThatIsNoNumberGetsAMessageBox) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    form = w32x::FindTopLevelWindow("#32770", "Unit converter");
    ASSERT_NE(form, nullptr);
    AltKey('A');
    w32x::TypeText("12kg");
    ClickItem(IDOK);
  });
  steps.push_back([] {
    // The box runs its own loop, where this step runs; it has the form's caption.
    ASSERT_EQ(WindowsCaptioned(), 2u);
    const HWND box = w32x::FindTopLevelWindow("#32770", "Unit converter");
    EXPECT_NE(box, form);
    EXPECT_FALSE(IsWindowEnabled(form));
    w32x::PressKey(VK_RETURN, '\r');
  });
  steps.push_back([] {
    EXPECT_EQ(WindowsCaptioned(), 1u);
    EXPECT_TRUE(IsWindowEnabled(form));
    // Nothing was converted; the amount has the focus again, all of it selected.
    EXPECT_EQ(ItemText(IDC_RESULT), "Type an amount and press Convert.");
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(GetFocus(), GetDlgItem(form, IDC_AMOUNT));
    const LRESULT selection = SendDlgItemMessageA(form, IDC_AMOUNT, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 4);
    ASSERT_TRUE(w32x::RequestClose(form));
  });
  EXPECT_EQ(RunConverter(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

// The form shows its icon in the picture control and carries it as its own big and
// small icon; the picture of the form is written for the README.
TEST(Converter, TheFormShowsAndCarriesItsIcon) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    form = w32x::FindTopLevelWindow("#32770", "Unit converter");
    ASSERT_NE(form, nullptr);
    const auto big = reinterpret_cast<HICON>(SendMessageA(form, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(SendMessageA(form, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // The picture control sits at (7, 7) dialog units; the icon's face is a blue
    // square from its pixel (2, 2) with a white arrow across rows 10 and 11.
    RECT at = {7, 7, 0, 0};
    MapDialogRect(form, &at);
    EXPECT_EQ(w32x::ClientPixel(form, at.left + 4, at.top + 4), RGB(0, 90, 200));
    EXPECT_EQ(w32x::ClientPixel(form, at.left + 12, at.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(w32x::ClientPixel(form, at.left + 1, at.top + 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(w32x::SnapshotPng(form, CONVERTER_PICTURE));
    w32x::PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunConverter(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

}  // namespace
