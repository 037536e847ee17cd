#include "controls/text_reads.h"

#include "controls/control_record.h"
#include "controls/object_pointers.h"
#include "graphics/scratch.h"
#include "services/strings.h"

namespace {

constexpr int32_t kCaptionSlack = 5;
constexpr int32_t kListViewTextMax = 4096;

TextResult Empty() { return {EmptyString, 0}; }

StringDescriptor& ReserveTemp(int32_t n) {
  NextTempString();
  StringDescriptor& string = *TempStringCursor;
  ReserveString(string, n);
  return string;
}

}  // namespace

TextResult GetCaption() {
  const ControlRecord& r = ReadAs<ControlRecord>();
  if (!r.Handle) return Empty();
  const int32_t n = GetWindowTextLengthA(r.Handle);
  if (n <= 0) return Empty();
  StringDescriptor& string = ReserveTemp(n + kCaptionSlack);
  GetWindowTextA(r.Handle, string.Chars, n + kCaptionSlack);
  const int32_t length = TextLength(string.Chars);
  string.Length = length;
  string.HighWater = length;
  return {string.Chars, length};
}

TextResult GetItemText(UINT lengthMessage, int32_t index) {
  const ControlRecord& r = ReadAs<ControlRecord>();
  const LRESULT n = SendMessageA(r.Handle, lengthMessage, static_cast<WPARAM>(index), 0);
  // Only 0 counts as empty; an error answer of -1 goes on to a temporary string, which
  // makes room for at least its minimum and reads back a text of length 0.
  if (n == 0) return Empty();
  StringDescriptor& string = ReserveTemp(static_cast<int32_t>(n));
  // A fetch that fails writes nothing; the reserved string starts empty, so the length
  // read below is then 0.
  SendMessageA(r.Handle, lengthMessage - 1, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(string.Chars));
  return {string.Chars, TextLength(string.Chars)};
}

TextResult GetListViewItemText(int32_t item, int32_t subItem) {
  const ControlRecord& r = ReadAs<ControlRecord>();
  LVITEMA& request = Scratch.ListViewItem;
  request.state = 0;
  request.stateMask = 0;
  request.pszText = nullptr;
  request.cchTextMax = 0;
  request.iImage = 0;
  request.lParam = 0;
  request.iSubItem = subItem;
  request.iItem = item;
  request.mask = LVIF_TEXT;
  StringDescriptor& string = ReserveTemp(kListViewTextMax);
  request.pszText = string.Chars;
  request.cchTextMax = kListViewTextMax;
  SendMessageA(r.Handle, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
  return {string.Chars, TextLength(string.Chars)};
}
