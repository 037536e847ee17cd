// The pieces every control test's form is made of: its window class, its children,
// the hook through which a test answers what the form is sent, the end of a test
// (no window left, no message left), and reading the ink a control drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "win32.h"

namespace testsupport {

// A test's answer to a form message, or nullopt for the default.
using FormHook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// The hook's answer; it is called through a copy, so it may replace itself.
std::optional<LRESULT> AskHook(const FormHook& hook, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Registers a form class (once) with the arrow cursor and a solid background.
void RegisterFormClass(const char* name, WNDPROC proc, COLORREF background);

// A child window with exactly the given styles; a failure is reported, not fatal.
HWND CreateChild(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
                 int id);

// Shows and paints a form, then handles everything until the program is idle.
void ShowForm(HWND form);

// Destroys every top-level window and drops the messages still queued.
void DestroyAllWindows();

// The smallest rectangle of a control's client area (or of `within`) holding every
// pixel of the colour, empty when there is none.
RECT InkBox(HWND control, COLORREF colour, const RECT* within = nullptr);
int CountPixels(HWND control, COLORREF colour, const RECT* within = nullptr);

// The entries of a form's log that are the given message, in order.
template <typename Received>
std::vector<Received> MessagesOf(const std::vector<Received>& log, UINT msg) {
  std::vector<Received> out;
  std::copy_if(log.begin(), log.end(), std::back_inserter(out), [&](const Received& r) { return r.msg == msg; });
  return out;
}

}  // namespace testsupport
