// The fixture of the common control tests: a resizable form on the headless host
// whose window procedure records what its controls send it (WM_NOTIFY with the
// notification header, WM_COMMAND, WM_HSCROLL, WM_VSCROLL), and lets a test answer
// or inspect any message while it is being sent.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/rect_text.h"
#include "support/test_form.h"
#include "w32x/testing.h"
#include "win32.h"

namespace comctl_test {

inline constexpr COLORREF kFormColour = RGB(0, 128, 255);

struct Received {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  NMHDR header{};  // WM_NOTIFY only
};

// A test's answer to a form message (nullopt: the default), called while the
// message is being sent, so the structure behind lParam is still valid.
using FormHook = testsupport::FormHook;

class ComctlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child control of the form (or of `parent`) with exactly the given styles.
  HWND Create(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0,
              HWND parent = nullptr, const char* text = nullptr);
  void Show();
  static void Pump() { w32x::PumpUntilIdle(); }
  // Lets virtual time pass, then handles what fell due.
  static void Wait(uint32_t ms);

  static std::vector<Received>& Log();
  static void SetHook(FormHook hook);
  // The notification codes (in order) that reached the form.
  static std::vector<UINT> Codes();
  static std::vector<Received> Messages(UINT msg);

  // The smallest rectangle of a control's client area holding every pixel of the
  // colour, empty when there is none.
  static RECT InkBox(HWND control, COLORREF colour, const RECT* within = nullptr);
  static int CountPixels(HWND control, COLORREF colour, const RECT* within = nullptr);

  HWND form = nullptr;
};

using testsupport::RectText;

}  // namespace comctl_test
