// Dialog templates built in memory in the two documented binary layouts, and a
// fixture on the headless host that runs dialogs with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "w32x/testing.h"
#include "win32.h"

namespace dialogtest {

// Class ordinals of the predefined controls.
inline constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kScrollBar = 0x0084,
                      kComboBox = 0x0085;

struct ItemSpec {
  DWORD style;
  int x, y, cx, cy;
  WORD id;
  WORD classOrdinal;  // 0: `className` names the class
  std::string className;
  std::string title;
  std::vector<uint8_t> creationData;
};

// Writes DLGTEMPLATE or DLGTEMPLATEEX with its items: WORDs in memory order, each item
// on a DWORD boundary, strings as UTF-16.
class TemplateBuilder {
 public:
  TemplateBuilder(bool extended, DWORD style, int x, int y, int cx, int cy, const std::string& title, int pointSize = 0,
                  const std::string& face = "");
  TemplateBuilder& Item(const ItemSpec& item);
  // The template; valid until the builder changes or goes.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  size_t Bytes() const { return words_.size() * 2; }
  const std::vector<WORD>& Words() const { return words_; }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void String(const std::string& s);
  void AlignDword() {
    if (words_.size() % 2) Word(0);
  }

  bool extended_;
  size_t countAt_;
  std::vector<WORD> words_;
};

// Records what a dialog procedure is sent and lets a test answer.
struct DialogLog {
  std::vector<std::pair<UINT, WPARAM>> commands;  // WM_COMMAND: (id, code)
  LPARAM initParam = 0;
  HWND initFocus = nullptr;
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> hook;  // non-zero: handled
  INT_PTR initResult = TRUE;
  bool endOnCommand = false;  // EndDialog(id) on IDOK and IDCANCEL
};

DialogLog& Log();
INT_PTR CALLBACK LoggingDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The base units the documentation gives for a font: the average width of the 52
// letters, rounded, and the cell height.
SIZE DocumentedBaseUnits(HFONT font);

// MulDiv of non-negative values, rounded to nearest.
inline int MulDivRound(int value, int numerator, int denominator) {
  return (value * numerator + denominator / 2) / denominator;
}

// The id of the focused control.
int FocusId();

}  // namespace dialogtest
