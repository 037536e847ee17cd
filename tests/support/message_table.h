// A table of messages sent to one control, in order: each row names the message, its
// parameters and the documented result, and may check the effect the message had.
// Rows run one after another on the same control, so a row may rely on the ones
// before it (a set followed by the get that reads it back).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "win32.h"

namespace testsupport {

struct MessageCase {
  const char* what;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  // The documented return value; nullopt where the platform documents none.
  std::optional<LRESULT> expected;
  // Checks the effect after the message returned; may be empty.
  std::function<void()> effect = {};
};

inline void RunMessageTable(HWND control, const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LRESULT result = SendMessageA(control, c.message, c.wparam, c.lparam);
    if (c.expected) {
      EXPECT_EQ(result, *c.expected);
    }
    if (c.effect) c.effect();
  }
}

// A pointer as a message parameter.
template <typename T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}

}  // namespace testsupport
