// The run-time's shared scratch words.
//
// The drawing statements pass their coordinates through DrawScratch; the window
// procedure's answer to WM_CTLCOLOR* reads a LOGBRUSH into the same storage, and the
// list-view item read builds its request over it. Each user gets a view of its own
// size and alignment. None of them may run while another is half done, which on the
// one GUI thread never happens.
#pragma once

#include <cstdint>

#include "win32.h"

union ScratchStorage {
  int32_t DrawScratch[4];  // x1 (left), y1 (top), x2 (right), y2 (bottom)
  LOGBRUSH Brush;
  LVITEMA ListViewItem;
};

extern ScratchStorage Scratch;
