// A program that reads the text "hello" back from a real control on the headless host
// while the next global allocation fails:
//
//   read_out_of_memory caption|item|listview [no-fault]
//
// caption reads an edit box with GetCaption, item a list box item with GetItemText,
// listview a list view item with GetListViewItemText. It prints "reading" before the
// read and "read back [TEXT]" after it (exit code 0). Whenever it is idle, which only
// happens inside a message box, it prints the caption of the topmost window and every
// text drawn since the read began, bracketed, then answers the box with Enter.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/runtime.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"
#include "w32x/memory_faults.h"
#include "w32x/testing.h"

namespace {

ControlRecord Form;
ControlRecord Control;

// The first quoted argument of a recorded text call.
bool QuotedText(const std::string& line, std::string* text) {
  const size_t open = line.find('"');
  if (open == std::string::npos) return false;
  const size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return false;
  *text = line.substr(open + 1, close - open - 1);
  return true;
}

void AnswerBoxes() {
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  host.SetIdleHandler([&host] {
    const auto surfaces = host.SurfacesTopFirst();
    if (surfaces.empty()) std::_Exit(90);
    const w32x::HeadlessSurface* box = host.FindSurface(surfaces.front());
    std::printf("caption: [%s]\n", box->title.c_str());
    for (const std::string& line : w32x::TakeDcRecording(nullptr)) {
      std::string text;
      if ((line.rfind("DrawTextA(", 0) == 0 || line.rfind("TextOutA(", 0) == 0 || line.rfind("ExtTextOutA(", 0) == 0) &&
          QuotedText(line, &text)) {
        std::printf("text: [%s]\n", text.c_str());
      }
    }
    std::fflush(stdout);
    host.InjectKey(box->id, VK_RETURN, true);
    host.InjectKey(box->id, VK_RETURN, false);
  });
}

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

  AnswerBoxes();
  w32x::StartDcRecording(nullptr);
  std::printf("reading\n");
  std::fflush(stdout);
  if (fault) w32x::FailGlobalAllocAfter(0);
  const TextResult t = Read(read);
  std::printf("read back [%.*s]\n", static_cast<int>(t.Length), t.Chars);
  return 0;
}
