// The tree view's geometry and scrolling: the rows, the rectangles of an item's
// parts, hit testing and the vertical scroll bar.
#include "comctl/treeview.h"

namespace comctl::treeview {

// TVS_LINESATROOT counts only together with lines or buttons; otherwise top-level items have no
// column for either.
int TreeView::RootLevels() const {
  const DWORD style = Style();
  return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0;
}

// Picks the font by the same test as PaintRow, so the measured label fits the drawn text.
int TreeView::TextWidthOf(const Node* node) const {
  return TextWidth((node->state & TVIS_BOLD) && bold_ ? bold_ : font_, node->text);
}

// Relative to the first visible row: with top_ 3 and items 16 high, row 5 spans 32 to 48. Rows
// above top_ get negative coordinates.
RECT TreeView::RowRect(int row) const {
  const int top = (row - top_) * ItemHeight();
  return RECT{0, top, Client().right, top + ItemHeight()};
}

RECT TreeView::LabelRect(const Node* node, int row) const {
  const RECT r = RowRect(row);
  const int left = LevelLeft(Depth(node));
  return RECT{left, r.top, left + TextWidthOf(node) + 2 * kLabelInset, r.bottom};
}

bool TreeView::ShowsButton(const Node* node) const {
  return (Style() & TVS_HASBUTTONS) && node->HasChildren() && (Depth(node) > 0 || RootLevels() > 0);
}

RECT TreeView::ButtonRect(const Node* node, int row) const {
  const RECT r = RowRect(row);
  const int cx = LevelLeft(Depth(node)) - indent_ / 2;
  const int cy = (r.top + r.bottom) / 2;
  // The right and bottom edges are exclusive, so the extra 1 makes the box an odd size with a true
  // centre pixel.
  return RECT{cx - kButtonHalf, cy - kButtonHalf, cx + kButtonHalf + 1, cy + kButtonHalf + 1};
}

Node* TreeView::HitTest(POINT p, UINT* flags) const {
  const RECT client = Client();
  Node* hit = nullptr;
  // Outside the client area the flags say on which sides, two of them at a corner.
  UINT f = 0;
  if (p.y < 0) f |= TVHT_ABOVE;
  else if (p.y >= client.bottom) f |= TVHT_BELOW;
  if (p.x < 0) f |= TVHT_TOLEFT;
  else if (p.x >= client.right) f |= TVHT_TORIGHT;
  if (!f) {
    // The division is right only because negative p.y was sorted out above. With top_ 3 and items
    // 16 high, y 40 gives row 5.
    const int row = top_ + p.y / ItemHeight();
    const auto& rows = Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
      f = TVHT_NOWHERE;
    } else {
      hit = rows[static_cast<size_t>(row)];
      const RECT label = LabelRect(hit, row);
      RECT button = ButtonRect(hit, row);
      // The button takes clicks two pixels beyond its drawn edge, but the label is tested first
      // and wins any overlap.
      InflateRect(&button, 2, 2);
      if (Contains(label, p)) f = TVHT_ONITEMLABEL;
      else if (ShowsButton(hit) && Contains(button, p)) f = TVHT_ONITEMBUTTON;
      else if (p.x < label.left) f = TVHT_ONITEMINDENT;
      else f = TVHT_ONITEMRIGHT;
    }
  }
  if (flags) *flags = f;
  return hit;
}

void TreeView::UpdateScrollBar() {
  // SetScrollInfo may show or hide the bar and so resize the client area, which can lead back here
  // before it returns.
  if (updating_bar_) return;
  updating_bar_ = true;
  top_ = std::clamp(top_, 0, MaxTop());
  const int rows = static_cast<int>(Rows().size());
  const int page = PageRows();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // nMax is the last row, inclusive. With 20 rows and a page of 8 it is 19, and Windows stops the
  // thumb at 19 - 8 + 1 = 12. When everything fits, the zero range hides the bar.
  info.nMax = rows > page ? rows - 1 : 0;
  info.nPage = rows > page ? static_cast<UINT>(page) : 0;
  info.nPos = top_;
  SetScrollInfo(window(), SB_VERT, &info, TRUE);
  updating_bar_ = false;
}

void TreeView::ScrollTo(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  UpdateScrollBar();
  Invalidate();
}

void TreeView::Scroll(WPARAM wparam) {
  // A page step keeps one row in common with the previous view, yet moves at least one row in a
  // tiny window.
  const int page = std::max(1, PageRows() - 1);
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      ScrollTo(top_ - 1);
      break;
    case SB_LINEDOWN:
      ScrollTo(top_ + 1);
      break;
    case SB_PAGEUP:
      ScrollTo(top_ - page);
      break;
    case SB_PAGEDOWN:
      ScrollTo(top_ + page);
      break;
    case SB_TOP:
      ScrollTo(0);
      break;
    case SB_BOTTOM:
      ScrollTo(MaxTop());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      // The message carries just 16 bits of position, so the full value is asked for and HIWORD is
      // the fallback.
      ScrollTo(GetScrollInfo(window(), SB_VERT, &info) ? info.nTrackPos : HIWORD(wparam));
      break;
    }
    default:
      break;
  }
}

// Brings a row into view; true if that scrolled.
bool TreeView::ScrollIntoView(int row) {
  const int before = top_;
  // Scrolls no further than needed: with top_ 0 and a page of 8, row 10 gives 10 - 8 + 1 = 3,
  // which shows rows 3 to 10.
  if (row < top_) ScrollTo(row);
  else if (row >= top_ + std::max(1, PageRows())) ScrollTo(row - std::max(1, PageRows()) + 1);
  return top_ != before;
}

}  // namespace comctl::treeview
