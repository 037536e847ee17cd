// Forms of the program's class on the headless host, for the tests of the further
// control kinds, the status bar, the menus and the text reads. Each test case runs in
// a process of its own, so ids start at 0 and no class is registered in advance.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/window_fixture.h"
#include "w32x/testing.h"

inline ControlRecord Form;
inline ControlRecord Second;

inline std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

inline std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The text of a result of the text reads.
inline std::string Text(const TextResult& t) { return std::string(t.Chars, static_cast<size_t>(t.Length)); }

// Whether a text read's characters lie in a descriptor of the temporary pool.
inline const StringDescriptor* PoolDescriptorOf(const char* chars) {
  for (const StringDescriptor& d : TempStringPool) {
    if (d.Chars && d.Chars == chars) return &d;
  }
  return nullptr;
}

class KindsFixture : public WindowFixture {
 protected:
  // A child control of the latest form at a place of the test's choosing.
  static void Place(ControlRecord& r, int32_t x, int32_t y, int32_t width, int32_t height) {
    CurrentObject = &r;
    r.X = x;
    r.Y = y;
    r.Width = width;
    r.Height = height;
    ApplyPosition();
  }

  // A left click at the middle of a control.
  static void ClickMiddle(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    ASSERT_TRUE(w32x::Click(window, r.right / 2, r.bottom / 2));
    Pump();
  }
};
