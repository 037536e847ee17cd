// The status bar: its ids and table entries, its parent, and its place at the bottom of
// the form as the form is resized.
#include <gtest/gtest.h>

#include <strings.h>

#include "support/kinds_fixture.h"

namespace {

using StatusBarTest = KindsFixture;

// The form's client area and the bar along its bottom edge.
void ExpectDockedAtTheBottom(const ControlRecord& form, HWND bar) {
  RECT client{};
  GetClientRect(form.Handle, &client);
  const RECT r = RectInParent(bar);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom, client.bottom);
  EXPECT_GT(r.bottom - r.top, 10);
  EXPECT_LT(r.bottom - r.top, 40);
}

TEST_F(StatusBarTest, ABarIsDockedAlongTheBottomOfTheForm) {
  MakeForm(Form);
  ControlRecord bar;
  CurrentObject = &bar;
  CreateStatusBar();
  ASSERT_NE(bar.Handle, nullptr);
  EXPECT_EQ(strcasecmp(ClassOf(bar.Handle).c_str(), STATUSCLASSNAMEA), 0);
  EXPECT_STREQ(bar.ClassName, "STATUSCLASSNAME");
  EXPECT_EQ(bar.Style, 0x50000000u);
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(bar.Handle, GWL_STYLE)), 0x50000000u);
  EXPECT_EQ(GetParent(bar.Handle), Form.Handle);
  EXPECT_EQ(GetDlgCtrlID(bar.Handle), 1);
  EXPECT_EQ(bar.Parent, Form.Handle);
  ExpectDockedAtTheBottom(Form, bar.Handle);
}

// The bar is not made by CreateControlWindow: caption, extended style and geometry of
// the record play no part, and no font is sent.
TEST_F(StatusBarTest, TheRecordsCaptionGeometryAndFontAreNotUsed) {
  MakeForm(Form);
  ControlRecord bar;
  bar.Caption = "not shown";
  bar.ExStyle = WS_EX_CLIENTEDGE;
  bar.X = 5;
  bar.Y = 6;
  bar.Width = 70;
  bar.Height = 80;
  CurrentObject = &bar;
  CreateStatusBar();
  EXPECT_EQ(TextOf(bar.Handle), "");
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(bar.Handle, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(bar.Font, nullptr);
  EXPECT_EQ(SendMessageA(bar.Handle, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(bar.X, 5);
  EXPECT_EQ(bar.Height, 80);
  ExpectDockedAtTheBottom(Form, bar.Handle);
}

TEST_F(StatusBarTest, EveryCallTakesANewIdAndTableEntryAndMakesANewBar) {
  MakeForm(Form);
  ControlRecord bar;
  CurrentObject = &bar;
  CreateStatusBar();
  const HWND first = bar.Handle;
  CreateStatusBar();
  const HWND second = bar.Handle;

  EXPECT_EQ(LastControlId, 2);
  EXPECT_EQ(bar.ControlId, 2);
  EXPECT_EQ(ControlAt(1), &bar);
  EXPECT_EQ(ControlAt(2), &bar);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(GetDlgCtrlID(first), 1);
  EXPECT_EQ(GetDlgCtrlID(second), 2);
}

TEST_F(StatusBarTest, ABarGoesIntoTheLatestFormWhateverItsParentSays) {
  MakeForm(Form);
  MakeForm(Second);
  ControlRecord bar;
  bar.Parent = Form.Handle;
  CurrentObject = &bar;
  CreateStatusBar();
  EXPECT_EQ(GetParent(bar.Handle), Second.Handle);
  EXPECT_EQ(bar.Parent, Form.Handle);
  ExpectDockedAtTheBottom(Second, bar.Handle);
}

TEST_F(StatusBarTest, ItRegistersTheCommonClasses) {
  MakeForm(Form);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  EXPECT_FALSE(GetClassInfoExA(nullptr, "SysDateTimePick32", &wc));
  ControlRecord bar;
  CurrentObject = &bar;
  CreateStatusBar();
  EXPECT_TRUE(GetClassInfoExA(nullptr, "SysDateTimePick32", &wc));
}

// A bar follows its form only where the form names it in its StatusBar field: the
// form's WM_SIZE then moves it, and it docks again.
TEST_F(StatusBarTest, TheBarStaysAtTheBottomOfAResizedFormThatNamesIt) {
  MakeForm(Form);
  MakeForm(Second);
  ControlRecord named, unnamed;
  CurrentObject = &unnamed;
  unnamed.Parent = Form.Handle;
  CreateStatusBar();  // into Second, the latest form
  CurrentObject = &named;
  CreateStatusBar();
  Second.StatusBar = named.Handle;
  const RECT before = RectInParent(unnamed.Handle);

  CurrentObject = &Second;
  Second.Width = 600;
  Second.Height = 450;
  ApplyPosition();
  Pump();

  ExpectDockedAtTheBottom(Second, named.Handle);
  // The other bar got no word of the new size.
  const RECT after = RectInParent(unnamed.Handle);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right);
}

TEST_F(StatusBarTest, TheBarFollowsAFormThatTheUserMaximizes) {
  MakeForm(Form);
  ControlRecord bar;
  CurrentObject = &bar;
  CreateStatusBar();
  Form.StatusBar = bar.Handle;
  ShowWindow(Form.Handle, SW_MAXIMIZE);
  Pump();
  ExpectDockedAtTheBottom(Form, bar.Handle);
  ShowWindow(Form.Handle, SW_RESTORE);
  Pump();
  ExpectDockedAtTheBottom(Form, bar.Handle);
}

}  // namespace
