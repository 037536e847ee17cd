// The text reads of the property layer: a window's caption, a list-like control's
// item, a list view's item or sub-item. Each result is a temporary string of the pool
// (valid for the next seven hand-outs), or the fixed empty string when there is
// nothing to read.
#pragma once

#include <cstdint>

#include "win32.h"

struct TextResult {
  const char* Chars;
  int32_t Length;
};

// On the record of ReadObject: the window's current text (what the user typed, for an
// edit box), not the record's Caption.
TextResult GetCaption();

// On the record of ReadObject: item i of a list-like control. lengthMessage is the
// control's text-length message; the fetch message is the one numbered one below it
// (LB_GETTEXTLEN / LB_GETTEXT, CB_GETLBTEXTLEN / CB_GETLBTEXT).
TextResult GetItemText(UINT lengthMessage, int32_t index);

// On the record of ReadObject: the text of a list view's item or sub-item, cut to
// 4095 characters.
TextResult GetListViewItemText(int32_t item, int32_t subItem);
