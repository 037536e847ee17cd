// A program that reads the text "hello" back from a real control on the headless host
// while the next global allocation fails:
//
//   read_out_of_memory caption|item|listview [no-fault]
//
// caption reads an edit box with GetCaption, item a list box item with GetItemText,
// listview a list view item with GetListViewItemText. It prints "reading" before the
// read and "read back [TEXT]" after it (exit code 0). A box it shows is printed with
// the texts drawn since the read began and answered (support/box_answer.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/runtime.h"
#include "support/box_answer.h"
#include "w32x/gdi_debug.h"
#include "w32x/memory_faults.h"
#include "w32x/testing.h"

namespace {

ControlRecord Form;
ControlRecord Control;

void MakeControl(const std::string& read) {
  CurrentObject = &Control;
  if (read == "caption") {
    CreateEdit();
    SetCaption("hello");
  } else if (read == "item") {
    CreateListBox();
    SendMessageA(Control.Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("hello"));
  } else {
    CreateReportListView();
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<LPSTR>("Name");
    SendMessageA(Control.Handle, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPSTR>("hello");
    SendMessageA(Control.Handle, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

TextResult Read(const std::string& read) {
  ReadObject = &Control;
  if (read == "caption") return GetCaption();
  if (read == "item") return GetItemText(LB_GETTEXTLEN, 0);
  return GetListViewItemText(0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 91;
  const std::string read = argv[1];
  if (read != "caption" && read != "item" && read != "listview") return 91;
  const bool fault = !(argc >= 3 && std::strcmp(argv[2], "no-fault") == 0);

  w32x::UseHeadlessTesting(1000);
  AppInstance = GetModuleHandleA(nullptr);
  ResetFloatingPoint();
  RegisterAppClass(ClassRecord, "AppIco");
  CurrentObject = &Form;
  CreateForm();
  MakeControl(read);
  CurrentObject = &Form;
  ShowAndUpdate();
  DoEvents();

  testsupport::AnswerBoxesPrintingThem();
  w32x::StartDcRecording(nullptr);
  std::printf("reading\n");
  std::fflush(stdout);
  if (fault) w32x::FailGlobalAllocAfter(0);
  const TextResult t = Read(read);
  std::printf("read back [%.*s]\n", static_cast<int>(t.Length), t.Chars);
  return 0;
}
