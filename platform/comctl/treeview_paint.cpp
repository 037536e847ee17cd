// The tree view's painting: the lines between items, the plus/minus buttons, the
// labels, the selection and the focus rectangle.
#include "comctl/treeview.h"

namespace comctl::treeview {

namespace {

// The end coordinates are excluded, so a vertical line is passed as x to x + 1.
void Dots(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  // Every other pixel, on the even sum of the coordinates, so lines of different
  // rows and levels line up into one dotted pattern.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (((x + y) & 1) == 0) SetPixelV(dc, x, y, color);
    }
  }
}

}  // namespace

void TreeView::MeasureFont() {
  text_height_ = FontHeight(font_);
  if (bold_) DeleteObject(bold_);
  // Cleared at once so that no deleted handle remains if the font cannot be made again; measuring
  // and painting then fall back to the normal font.
  bold_ = nullptr;
  LOGFONTA lf{};
  if (GetObjectA(FontOrDefault(font_), sizeof(lf), &lf)) {
    lf.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectA(&lf);
  }
}

// Repaints the full width of the row, and does nothing for an item hidden by a collapsed ancestor.
void TreeView::InvalidateNode(const Node* node) const {
  if (!node) return;
  const int row = RowOf(node);
  if (row < 0) return;
  const RECT r = RowRect(row);
  Invalidate(&r);
}

void TreeView::PaintLines(HDC dc, const Node* node, int row) const {
  const COLORREF color = GetSysColor(COLOR_BTNSHADOW);
  const RECT r = RowRect(row);
  const int depth = Depth(node);
  if (depth == 0 && RootLevels() == 0) return;
  const int cx = LevelLeft(depth) - indent_ / 2;
  const int cy = (r.top + r.bottom) / 2;
  Dots(dc, cx, cy, LevelLeft(depth), cy + 1, color);
  // Only the very first top-level item has nothing above it; a first child still connects up to
  // its parent.
  const bool above = node->prev || node->parent != &root_;
  if (above) Dots(dc, cx, r.top, cx + 1, cy, color);
  if (node->next) Dots(dc, cx, cy, cx + 1, r.bottom, color);
  // Lines of the ancestors that have more items below.
  int level = depth - 1;
  // level follows the ancestor being looked at: for an item at depth 2 it is 1 at the parent and 0
  // at the grandparent. An ancestor that is the last of its siblings draws no line.
  for (const Node* a = node->parent; a && a != &root_; a = a->parent, --level) {
    if (level == 0 && RootLevels() == 0) break;
    if (a->next) {
      const int x = LevelLeft(level) - indent_ / 2;
      Dots(dc, x, r.top, x + 1, r.bottom, color);
    }
  }
}

void TreeView::PaintButton(HDC dc, const Node* node, int row) const {
  const RECT box = ButtonRect(node, row);
  // The fill covers the dotted lines that cross here, which is why PaintRow draws the lines before
  // the button.
  FillSys(dc, box, COLOR_WINDOW);
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  Line(dc, cx - 2, cy, cx + 3, cy, sign);
  if (!node->Expanded()) Line(dc, cx, cy - 2, cx, cy + 3, sign);
}

void TreeView::PaintRow(HDC dc, const Node* node, int row) const {
  const DWORD style = Style();
  if (style & TVS_HASLINES) PaintLines(dc, node, row);
  if (ShowsButton(node)) PaintButton(dc, node, row);
  const RECT label = LabelRect(node, row);
  const bool focused = HasFocus();
  // Without the focus the caret shows only under TVS_SHOWSELALWAYS, and then in the weaker button
  // colours. The drop target is highlighted strongly either way.
  const bool highlighted = (node == caret_ && (focused || (style & TVS_SHOWSELALWAYS))) || node == drop_;
  const RECT box = (style & TVS_FULLROWSELECT) ? RowRect(row) : label;
  if (highlighted) {
    const bool strong = focused || node == drop_;
    FillSys(dc, box, strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  } else {
    SetTextColor(dc, text_color_ == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : text_color_);
  }
  if (!node->text.empty()) {
    SelectScope font(dc, (node->state & TVIS_BOLD) && bold_ ? bold_ : nullptr);
    RECT text = label;
    text.left += kLabelInset;
    DrawTextA(dc, node->text.data(), static_cast<int>(node->text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (node == caret_ && focused) {
    RECT focus = box;
    DrawFocusRect(dc, &focus);
  }
}

void TreeView::Paint() {
  PaintScope paint(window());
  const HDC dc = paint.dc();
  if (!dc) return;
  const RECT client = Client();
  FillColor(dc, client, back_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : back_);
  SelectScope font(dc, FontOrDefault(font_));
  // Otherwise the text would paint its own background over the highlight.
  SetBkMode(dc, TRANSPARENT);
  const auto& rows = Rows();
  // One row more than a page, for the row cut off at the bottom edge: with top_ 3 and a page of 8,
  // rows 3 to 11 are considered, as far as they exist.
  const int last = std::min<int>(static_cast<int>(rows.size()), top_ + PageRows() + 1);
  for (int row = top_; row < last; ++row) {
    RECT r = RowRect(row), visible{};
    // Rows outside the area that needs repainting are skipped.
    if (IntersectRect(&visible, &r, &paint.area())) PaintRow(dc, rows[static_cast<size_t>(row)], row);
  }
}

}  // namespace comctl::treeview
