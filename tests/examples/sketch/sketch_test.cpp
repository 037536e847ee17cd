// The sketch pad on the headless host: its real WinMain under a script. A user draws
// with the mouse, changes the pen with shortcut keys and the menu, undoes a stroke,
// opens the About box, lets the clock run and leaves through the File menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource.h"
#include "support/menu_driver.h"
#include "w32x/clock.h"
#include "w32x/testing.h"
#include "windows.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

HWND pad = nullptr;

int RunSketch(std::vector<w32x::ScriptStep> steps) {
  w32x::UseHeadlessTesting(1000);
  pad = nullptr;
  w32x::RunScript(std::move(steps));
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}

w32x::ScriptStep FindPad() {
  return [] {
    pad = w32x::FindTopLevelWindow("SketchWindow");
    ASSERT_NE(pad, nullptr);
  };
}

std::string Title() {
  char text[96] = {};
  GetWindowTextA(pad, text, sizeof text);
  return text;
}

UINT MenuState(UINT command) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  GetMenuItemInfoA(GetMenu(pad), command, FALSE, &info);
  return info.fState;
}

// A straight stroke with the left button, in steps of four pixels.
void Drag(int x0, int y0, int x1, int y1) {
  w32x::AdvanceVirtualClock(1000);
  ASSERT_TRUE(w32x::MouseMove(pad, x0, y0));
  ASSERT_TRUE(w32x::MouseDown(pad, x0, y0));
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 4;
  for (int i = 1; i <= steps; ++i) {
    ASSERT_TRUE(w32x::MouseMove(pad, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
  }
  ASSERT_TRUE(w32x::MouseUp(pad, x1, y1));
}

void CtrlKey(UINT letter) {
  w32x::KeyDown(VK_CONTROL);
  w32x::PressKey(letter);
  w32x::KeyUp(VK_CONTROL);
}

TEST(Sketch, DrawsInThePenChosenAndUndoes) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back(FindPad());
  steps.push_back([] {
    EXPECT_EQ(Title(), "Sketch - strokes: 0");
    RECT client{};
    GetClientRect(pad, &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 320);
    EXPECT_EQ(MenuState(IDM_RED) & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(MenuState(IDM_UNDO) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(w32x::ClientPixel(pad, 100, 100), kWhite);
    Drag(40, 100, 140, 100);
  });
  steps.push_back([] {
    // A one-pixel pen from (40, 100) up to, not including, (140, 100).
    EXPECT_EQ(Title(), "Sketch - strokes: 1");
    EXPECT_EQ(w32x::ClientPixel(pad, 40, 100), kRed);
    EXPECT_EQ(w32x::ClientPixel(pad, 90, 100), kRed);
    EXPECT_EQ(w32x::ClientPixel(pad, 90, 101), kWhite);
    EXPECT_EQ(w32x::ClientPixel(pad, 140, 100), kWhite);
    EXPECT_EQ(MenuState(IDM_UNDO) & MF_GRAYED, 0u);
    CtrlKey('G');
    CtrlKey('T');
  });
  steps.push_back([] {
    EXPECT_EQ(MenuState(IDM_GREEN) & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(MenuState(IDM_RED) & MFS_CHECKED, 0u);
    EXPECT_EQ(MenuState(IDM_THICK) & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    Drag(200, 40, 200, 160);
  });
  steps.push_back([] {
    // A pen five pixels wide, centred on the line: x 198 to 202.
    EXPECT_EQ(Title(), "Sketch - strokes: 2");
    EXPECT_EQ(w32x::ClientPixel(pad, 200, 100), kGreen);
    EXPECT_EQ(w32x::ClientPixel(pad, 198, 100), kGreen);
    EXPECT_EQ(w32x::ClientPixel(pad, 202, 100), kGreen);
    EXPECT_EQ(w32x::ClientPixel(pad, 196, 100), kWhite);
    EXPECT_EQ(w32x::ClientPixel(pad, 204, 100), kWhite);
    CtrlKey('Z');
  });
  steps.push_back([] {
    EXPECT_EQ(Title(), "Sketch - strokes: 1");
    EXPECT_EQ(w32x::ClientPixel(pad, 200, 100), kWhite);
    EXPECT_EQ(w32x::ClientPixel(pad, 90, 100), kRed);
    // Backspace undoes too.
    w32x::PressKey(VK_BACK, '\b');
  });
  steps.push_back([] {
    EXPECT_EQ(Title(), "Sketch - strokes: 0");
    EXPECT_EQ(w32x::ClientPixel(pad, 90, 100), kWhite);
    EXPECT_EQ(MenuState(IDM_UNDO) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Escape in the middle of a stroke drops it.
    w32x::AdvanceVirtualClock(1000);
    ASSERT_TRUE(w32x::MouseDown(pad, 300, 200));
    ASSERT_TRUE(w32x::MouseMove(pad, 340, 200));
    w32x::PressKey(VK_ESCAPE);
    ASSERT_TRUE(w32x::MouseUp(pad, 340, 200));
  });
  steps.push_back([] {
    EXPECT_EQ(Title(), "Sketch - strokes: 0");
    EXPECT_EQ(w32x::ClientPixel(pad, 320, 200), kWhite);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(w32x::RequestClose(pad));
  });
  EXPECT_EQ(RunSketch(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_FALSE(IsWindow(pad));
}

// Pen > Blue from the menu bar (a click on the bar, then the item's mnemonic), the
// About box from F1 and from the Help menu, File > New with its question, File > Exit.
TEST(Sketch, TheMenusTheAboutBoxAndTheWayOut) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back(FindPad());
  steps.push_back([] { ASSERT_TRUE(menu_driver::ClickBarEntry(pad, 2)); });
  steps.push_back([] {
    ASSERT_NE(menu_driver::OpenPopup(), nullptr);
    w32x::PressKey('B', 'b');
  });
  steps.push_back([] {
    EXPECT_EQ(menu_driver::OpenPopup(), nullptr);
    EXPECT_EQ(MenuState(IDM_BLUE) & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    Drag(40, 60, 40, 160);
  });
  steps.push_back([] {
    EXPECT_EQ(w32x::ClientPixel(pad, 40, 100), kBlue);
    w32x::PressKey(VK_F1);
  });
  steps.push_back([] {
    // The modal About box: its own loop runs this step, the pad is disabled.
    const HWND about = w32x::FindTopLevelWindow("#32770", "About Sketch");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(GetWindow(about, GW_OWNER), pad);
    EXPECT_FALSE(IsWindowEnabled(pad));
    w32x::PressKey(VK_RETURN, '\r');
  });
  steps.push_back([] {
    EXPECT_EQ(w32x::FindTopLevelWindow("#32770", "About Sketch"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(pad));
    ASSERT_TRUE(menu_driver::ClickBarEntry(pad, 3));
  });
  steps.push_back([] { ASSERT_TRUE(menu_driver::ClickPopupItem(0, 1)); });
  steps.push_back([] {
    const HWND about = w32x::FindTopLevelWindow("#32770", "About Sketch");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(w32x::Click(GetDlgItem(about, IDOK), 10, 5));
  });
  steps.push_back([] {
    EXPECT_EQ(w32x::FindTopLevelWindow("#32770", "About Sketch"), nullptr);
    // The pad is active again, so the shortcut key reaches it.
    EXPECT_EQ(GetActiveWindow(), pad);
    CtrlKey('N');
  });
  steps.push_back([] {
    // The question; No keeps the drawing.
    const HWND box = w32x::FindTopLevelWindow("#32770", "Sketch");
    ASSERT_NE(box, nullptr);
    w32x::PressKey('N', 'n');
  });
  steps.push_back([] {
    EXPECT_EQ(w32x::FindTopLevelWindow("#32770", "Sketch"), nullptr);
    EXPECT_EQ(w32x::ClientPixel(pad, 40, 100), kBlue);
    CtrlKey('N');
  });
  steps.push_back([] { w32x::PressKey('Y', 'y'); });
  steps.push_back([] {
    EXPECT_EQ(w32x::ClientPixel(pad, 40, 100), kWhite);
    EXPECT_EQ(Title(), "Sketch - strokes: 0");
    ASSERT_TRUE(menu_driver::ClickBarEntry(pad, 0));
  });
  steps.push_back([] { w32x::PressKey('X', 'x'); });
  EXPECT_EQ(RunSketch(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_FALSE(IsWindow(pad));
}

// The clock's hand points up at the start and turns a quarter in 15 seconds; the
// status line counts the seconds. The picture after a stroke is written for the README.
TEST(Sketch, TheClockTurnsOnceAMinute) {
  // The dial: radius 24 in the top right corner, 8 pixels in from the edges of the
  // 480-pixel client area; its centre is (448, 32), the hand 85 percent of the radius.
  constexpr int kCx = 448;
  constexpr int kCy = 32;
  std::vector<w32x::ScriptStep> steps;
  steps.push_back(FindPad());
  steps.push_back([] {
    EXPECT_EQ(w32x::ClientPixel(pad, kCx, kCy - 15), RGB(0, 0, 0));
    EXPECT_EQ(w32x::ClientPixel(pad, kCx + 15, kCy), RGB(192, 192, 192));
    Drag(60, 200, 300, 240);
  });
  // The stroke took a second of its own.
  steps.push_back(w32x::WaitMs(14000));
  steps.push_back([] {
    EXPECT_EQ(w32x::ClientPixel(pad, kCx + 15, kCy), RGB(0, 0, 0));
    EXPECT_EQ(w32x::ClientPixel(pad, kCx, kCy - 15), RGB(192, 192, 192));
    EXPECT_TRUE(w32x::SnapshotPng(pad, SKETCH_PICTURE));
    ASSERT_TRUE(w32x::RequestClose(pad));
  });
  EXPECT_EQ(RunSketch(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

}  // namespace
