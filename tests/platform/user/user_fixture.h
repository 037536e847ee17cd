// The fixture of the window-system tests: the headless host with the virtual clock,
// test window classes whose procedure logs every message and lets a test answer some
// of them itself, and helpers to make windows and read the log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "w32x/clock.h"
#include "w32x/testing.h"
#include "win32.h"

namespace usertest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

// A test's answer to a message, or nullopt to let DefWindowProcA have it.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Plain windows (background COLOR_BTNFACE + 1), the same with CS_DBLCLKS, windows that
// fill their client area on WM_PAINT with the colour kept in GWLP_USERDATA, and plain
// windows that repaint whole when their size changes.
inline constexpr char kPlain[] = "UserTestPlain";
inline constexpr char kDouble[] = "UserTestDouble";
inline constexpr char kFill[] = "UserTestFill";
inline constexpr char kRedraw[] = "UserTestRedraw";  // CS_HREDRAW | CS_VREDRAW

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::vector<Logged>& Log();
  static void SetHook(Hook hook);
  static void ClearLog() { Log().clear(); }

  // A top-level window, hidden unless the style says WS_VISIBLE.
  HWND MakeTop(DWORD style = WS_OVERLAPPEDWINDOW, int x = 80, int y = 80, int w = 480, int h = 320,
               const char* cls = kPlain, DWORD ex = 0);
  // A visible, painted top-level window.
  HWND ShownTop(DWORD style = WS_OVERLAPPEDWINDOW, int x = 80, int y = 80, int w = 480, int h = 320);
  HWND MakeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
                 const char* cls = kPlain, DWORD ex = 0);
  HWND MakeFill(HWND parent, int id, RECT r, COLORREF colour, DWORD style = WS_CHILD | WS_VISIBLE);

  // The messages that `hwnd` received, in order, keeping only those in `only` when it
  // is not empty.
  static std::vector<UINT> MessagesOf(HWND hwnd, std::vector<UINT> only = {});
  static std::vector<Logged> EntriesOf(HWND hwnd, UINT msg);
  // The windows that received WM_PAINT, in order.
  static std::vector<HWND> PaintOrder();
};

// Compact message names for failure output.
std::string MessageName(UINT msg);
std::string Names(const std::vector<UINT>& msgs);

}  // namespace usertest
