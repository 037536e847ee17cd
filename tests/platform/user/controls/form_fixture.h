// The fixture of the control tests: a form (a plain registered class whose procedure
// records what its controls tell it) on the headless host, and helpers to put
// controls on it and read what reached the screen.
#pragma once

#include <gtest/gtest.h>

#include <iosfwd>
#include <optional>
#include <vector>

#include "support/test_form.h"
#include "w32x/testing.h"
#include "win32.h"

namespace controls_test {

// The form's background, unlike any colour the controls draw themselves.
inline constexpr COLORREF kFormColour = RGB(0, 128, 255);
inline constexpr COLORREF kFace = RGB(212, 208, 200);

// One message the form received; WM_DRAWITEM also keeps the item and what its DC held.
struct Received {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  DRAWITEMSTRUCT item{};
  HGDIOBJ item_font = nullptr;
  COLORREF item_pixel = 0;  // the item DC's pixel (2, 2) before the form drew on it
};

// A WM_COMMAND: the id in the low word, the code in the high word, the control.
struct Command {
  int id;
  int code;
  HWND control;
  bool operator==(const Command&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Command& c);

// A test's answer to a form message, or nullopt for the default.
using FormHook = testsupport::FormHook;

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child of the form, or of `parent`.
  HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HWND parent = nullptr);
  // Shows the form and handles everything until the program is idle.
  void Show();
  static void Pump() { w32x::PumpUntilIdle(); }

  static std::vector<Received>& Log();
  static void SetHook(FormHook hook);
  // The WM_COMMAND messages, as (id, code, control) triples.
  static std::vector<Command> Commands();
  static std::vector<Received> Messages(UINT msg);

  // The ink of a control's client area, or of the part `within` when given: the
  // smallest rectangle holding every pixel of `colour`, empty when there is none.
  static RECT InkBox(HWND control, COLORREF colour, const RECT* within = nullptr);

  HWND form = nullptr;
};

}  // namespace controls_test
