// The two binary forms of a dialog template (DLGTEMPLATE and DLGTEMPLATEEX with their
// item records), read into one description that the dialog manager creates windows
// from. The reader checks every field against the template's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/user.h"

namespace user::dialogs {

// A name field (sz_Or_Ord): absent, a 16-bit ordinal, or a string in the ANSI code page.
struct NameOrOrdinal {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::string text;
  bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  DWORD helpId = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string className;  // ordinals of the predefined classes become their names
  NameOrOrdinal title;
  // The creation data as the control's WM_CREATE sees it: its size WORD, then the bytes.
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  DWORD helpId = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal className;
  std::string title;
  // DS_SETFONT (or DS_SHELLFONT) only.
  bool hasFont = false;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  uint8_t charset = 0;
  std::string faceName;
  std::vector<DialogItem> items;
};

// Reads a template of at most `size` bytes. False, with `out` unspecified, when a field
// runs past the end or a class ordinal is not one of the predefined classes.
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate* out);

}  // namespace user::dialogs
