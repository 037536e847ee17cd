// What the menu bar and the popups draw alike: the menu font and the item labels,
// with their mnemonic prefixes underlined by DrawTextA.
#include "user/menu_model.h"

namespace user::menus {

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void SplitLabel(const std::string& text, std::string* label, std::string* accelerator) {
  const size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int LabelWidth(HDC dc, const std::string& label) {
  if (label.empty()) return 0;
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, label.data(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

void DrawLabel(HDC dc, const std::string& label, RECT rect, UINT format, bool grey, bool onHighlight, COLORREF color) {
  if (label.empty()) return;
  const int count = static_cast<int>(label.size());
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  if (grey && !onHighlight) {
    // Embossed: a light copy one pixel down and right, the shadow colour on top.
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, label.data(), count, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, grey ? GetSysColor(COLOR_GRAYTEXT) : color);
  }
  DrawTextA(dc, label.data(), count, &rect, format);
  SetBkMode(dc, oldMode);
}

}  // namespace user::menus
