/*
 * Writes dialog templates word by word into one growing WORD array, and supplies the procedure and
 * fixture that run them. The constructor writes the header with an item count of 0, and each Item
 * call appends one control and raises that count in place. LoggingDialogProc and the tests share
 * the single log behind Log(), which the fixture resets round each test.
 */
#include "platform/user/dialog_fixture.h"

#include "support/test_form.h"

namespace dialogtest {

TemplateBuilder::TemplateBuilder(bool extended, DWORD style, int x, int y, int cx, int cy, const std::string& title,
                                 int pointSize, const std::string& face)
    : extended_(extended) {
  // The font fields exist only when this style bit is set, so the bit must go in before the style
  // is written.
  if (pointSize) style |= DS_SETFONT;
  if (extended) {
    Word(1);
    Word(0xFFFF);
    Dword(0);  // help id
    Dword(0);  // extended style
    Dword(style);
  } else {
    Dword(style);
    Dword(0);
  }
  // An index, not a pointer, since the array may move as it grows.
  countAt_ = words_.size();
  Word(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(0);  // no menu
  Word(0);  // the dialog class
  String(title);
  if (pointSize) {
    Word(static_cast<WORD>(pointSize));
    if (extended) {
      Word(FW_NORMAL);
      Word(0);  // not italic, ANSI_CHARSET
    }
    String(face);
  }
}

void TemplateBuilder::String(const std::string& s) {
  for (unsigned char c : s) Word(c);
  Word(0);
}

TemplateBuilder& TemplateBuilder::Item(const ItemSpec& item) {
  AlignDword();
  if (extended_) {
    Dword(0);
    Dword(0);
    Dword(item.style);
  } else {
    Dword(item.style);
    Dword(0);
  }
  Word(static_cast<WORD>(item.x));
  Word(static_cast<WORD>(item.y));
  Word(static_cast<WORD>(item.cx));
  Word(static_cast<WORD>(item.cy));
  if (extended_) {
    Dword(item.id);
  } else {
    Word(item.id);
  }
  if (item.classOrdinal) {
    Word(0xFFFF);
    Word(item.classOrdinal);
  } else {
    String(item.className);
  }
  String(item.title);
  if (item.creationData.empty()) {
    Word(0);
  } else {
    // The classic size counts itself; the extended one only the data.
    Word(static_cast<WORD>(item.creationData.size() + (extended_ ? 0 : 2)));
    std::vector<uint8_t> data = item.creationData;
    // The padding keeps the data on whole WORDs; the size written above leaves it out.
    if (data.size() % 2) data.push_back(0);
    for (size_t i = 0; i < data.size(); i += 2) Word(static_cast<WORD>(data[i] | (data[i + 1] << 8)));
  }
  ++words_[countAt_];
  return *this;
}

DialogLog& Log() {
  static DialogLog log;
  return log;
}

INT_PTR CALLBACK LoggingDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogLog& log = Log();
  if (log.hook) {
    if (const INT_PTR r = log.hook(dialog, message, wparam, lparam)) return r;
  }
  switch (message) {
    case WM_INITDIALOG:
      log.initParam = lparam;
      log.initFocus = reinterpret_cast<HWND>(wparam);
      return log.initResult;
    case WM_COMMAND:
      log.commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
      if (log.endOnCommand && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wparam));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void DialogTest::SetUp() {
  w32x::UseHeadlessTesting();
  Log() = DialogLog{};
}

void DialogTest::TearDown() {
  // Destroying windows can still send messages to LoggingDialogProc, so the log is reset
  // afterwards.
  testsupport::DestroyAllWindows();
  Log() = DialogLog{};
}

SIZE DocumentedBaseUnits(HFONT font) {
  const HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  DeleteDC(dc);
  // Rounds extent / 52 to nearest in integers: 330 gives 330 / 26 = 12, then 13 / 2 = 6.
  return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : -1; }

}  // namespace dialogtest
