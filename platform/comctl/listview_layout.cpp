// The list view's geometry, scrolling and painting: where each item of each view
// stands, the scroll bars and the header's place, and the picture of the items.
#include "comctl/listview.h"

namespace comctl::listview {

int ListView::ColumnsWidth() const {
  int total = 0;
  for (const Column& c : columns_) total += c.width;
  return total;
}

// Adds up the widths before the column, so an index equal to the column count gives the right edge
// of the last one; a larger index would read past columns_. With widths 100 and 50 and scroll_x_
// at 30, column 1 starts at 70.
int ListView::ColumnLeft(int column) const {
  int left = -scroll_x_;
  for (int c = 0; c < column; ++c) left += columns_[static_cast<size_t>(c)].width;
  return left;
}

// The width of the cells of the list and small-icon views: the widest label.
int ListView::CellWidth() const {
  // A width set on the control wins only in the list view; small-icon cells keep the measured
  // width.
  if (View() == LVS_LIST && list_width_ > 0) return list_width_;
  return cell_width_;
}

// The width is measured on first use and kept in the mutable label_width, where a negative value
// means not yet measured. It belongs to the current font_ and text, so a change of either must set
// it back to -1. The index isn't checked here.
int ListView::LabelWidth(int index) const {
  const Item& item = items_[static_cast<size_t>(index)];
  if (item.label_width < 0) item.label_width = TextWidth(font_, item.text);
  return item.label_width;
}

void ListView::MeasureCells() {
  int widest = 0;
  for (int i = 0; i < Count(); ++i) widest = std::max(widest, LabelWidth(i));
  // A widest label of 60 pixels gives 16 + 4 + 60 + 4 + 2 = 86; with no items the cell is 26 wide.
  cell_width_ = kSmallIcon + 2 * kLabelInset + widest + 2 * kLabelInset + 2;
}

int ListView::IconColumns() const {
  const int width = Client().right;
  const int cell = View() == LVS_ICON ? kIconCell : CellWidth();
  // At least one column even in a very narrow window, because Bounds and ContentSize divide by
  // this. A client width of 320 holds 4 icon cells of 75.
  return std::max(1, width / std::max(1, cell));
}

// Whole rows only, and at least one, since the list view's geometry divides by it.
int ListView::ListRows() const { return std::max(1, static_cast<int>(Client().bottom) / RowHeight()); }

// The whole cell of an item.
RECT ListView::Bounds(int index) const {
  const int rowHeight = RowHeight();
  switch (View()) {
    case LVS_REPORT: {
      // The report view's offset counts rows, not pixels: with a header of 19, rows of 17 and top_
      // at 3, item 5 starts at 19 + 2 * 17 = 53. Rows before top_ come out above the header's
      // lower edge.
      const int top = HeaderHeight() + (index - top_) * rowHeight;
      return RECT{-scroll_x_, top, -scroll_x_ + ColumnsWidth(), top + rowHeight};
    }
    case LVS_ICON: {
      const int columns = IconColumns();
      // Icon cells fill across first, then down: with 4 columns, item 7 stands in column 3 of row
      // 1.
      const int left = (index % columns) * kIconCell;
      const int top = (index / columns) * kIconCell - scroll_y_;
      return RECT{left, top, left + kIconCell, top + kIconCell};
    }
    case LVS_SMALLICON: {
      const int columns = IconColumns();
      const int width = CellWidth();
      const int left = (index % columns) * width;
      const int top = (index / columns) * rowHeight - scroll_y_;
      return RECT{left, top, left + width, top + rowHeight};
    }
    default: {
      // The list view fills down first, then across: with 5 rows, item 7 stands in column 1, row
      // 2. Changing the window's height therefore moves items between columns.
      const int rows = ListRows();
      const int width = CellWidth();
      const int left = (index / rows) * width - scroll_x_;
      const int top = (index % rows) * rowHeight;
      return RECT{left, top, left + width, top + rowHeight};
    }
  }
}

RECT ListView::IconRect(int index) const {
  const RECT b = Bounds(index);
  switch (View()) {
    case LVS_REPORT:
      // The zero width also makes UnionRect ignore this rectangle, so in ItemPart the union is the
      // label alone.
      return RECT{b.left, b.top, b.left, b.bottom};  // no pictures in rows
    case LVS_ICON: {
      const int left = b.left + (kIconCell - kIconSize) / 2;
      return RECT{left, b.top + kCellGap, left + kIconSize, b.top + kCellGap + kIconSize};
    }
    default: {
      const int top = b.top + (b.bottom - b.top - kSmallIcon) / 2;
      return RECT{b.left + kLabelInset, top, b.left + kLabelInset + kSmallIcon, top + kSmallIcon};
    }
  }
}

// Where the label text goes: in the icon view up to two lines under the picture;
// elsewhere the text's width beside the picture (the report view's first column).
RECT ListView::LabelRect(int index) const {
  const RECT b = Bounds(index);
  const int textWidth = LabelWidth(index) + 2 * kLabelInset;
  if (View() == LVS_ICON) {
    RECT r{b.left + kLabelInset, b.top + 2 * kCellGap + kIconSize, b.right - kLabelInset, 0};
    const int width = r.right - r.left;
    // The cell leaves 71 pixels for text. A padded width of 94 takes two lines at the full 71; one
    // of 44 takes a single line, centred by starting (75 - 44) / 2 = 15 pixels into the cell.
    const int lines = textWidth > width ? 2 : 1;
    const int used = std::min(width, textWidth);
    r.left = b.left + (kIconCell - used) / 2;
    r.right = r.left + used;
    r.bottom = r.top + lines * text_height_;
    return r;
  }
  if (View() == LVS_REPORT) {
    // The label stops at the first column's edge, and without columns it has no width.
    const int columnWidth = columns_.empty() ? 0 : columns_[0].width;
    return RECT{b.left, b.top, b.left + std::min(textWidth, columnWidth), b.bottom};
  }
  const RECT icon = IconRect(index);
  // Cut at the cell's edge, so that a long label in a list view with a narrower set width doesn't
  // run into the next cell.
  return RECT{icon.right, b.top, std::min<int>(icon.right + textWidth, b.right), b.bottom};
}

RECT ListView::ItemPart(int index, LONG code) const {
  switch (code) {
    case LVIR_ICON:
      return IconRect(index);
    case LVIR_LABEL:
      return LabelRect(index);
    case LVIR_SELECTBOUNDS: {
      // With full row selection the highlight spans all the columns; otherwise it covers just the
      // picture and label.
      if (View() == LVS_REPORT && (extended_ & LVS_EX_FULLROWSELECT)) return Bounds(index);
      RECT icon = IconRect(index), label = LabelRect(index), both;
      UnionRect(&both, &icon, &label);
      return both;
    }
    default: {
      if (View() == LVS_REPORT) return Bounds(index);
      RECT icon = IconRect(index), label = LabelRect(index), both;
      UnionRect(&both, &icon, &label);
      return both;
    }
  }
}

// The column under an x coordinate, -1 past the last.
int ListView::ColumnAt(int x) const {
  int left = -scroll_x_;
  for (size_t c = 0; c < columns_.size(); ++c) {
    // The left edge belongs to the column and the right edge to the next one, so a column of zero
    // width is never found.
    if (x >= left && x < left + columns_[c].width) return static_cast<int>(c);
    left += columns_[c].width;
  }
  return -1;
}

// The item at a point: its picture or label, or anywhere in the row with
// LVS_EX_FULLROWSELECT. Sub-item is the column under the point.
int ListView::HitTest(POINT p, UINT* flags, int* subitem) const {
  const RECT client = Client();
  int hit = -1;
  if (subitem) *subitem = 0;
  // Outside the items' area the flags say on which sides, two of them at a corner.
  UINT f = 0;
  // The header's strip counts as above the items, so a point on it hits no row.
  if (p.y < (Report() ? HeaderHeight() : 0)) f |= LVHT_ABOVE;
  else if (p.y >= client.bottom) f |= LVHT_BELOW;
  if (p.x < 0) f |= LVHT_TOLEFT;
  else if (p.x >= client.right) f |= LVHT_TORIGHT;
  if (f == 0) {
    f = LVHT_NOWHERE;
    // Starting at the first visible row keeps rows scrolled away under the header out of the
    // search.
    for (int i = FirstVisible(); i >= 0 && i < Count(); ++i) {
      const RECT bounds = Bounds(i);
      // Report rows run downwards in index order, so none after this one can hold the point.
      if (Report() && bounds.top > client.bottom) break;
      if (!Contains(bounds, p)) continue;
      if (Contains(IconRect(i), p)) {
        hit = i;
        f = LVHT_ONITEMICON;
      } else if (Contains(LabelRect(i), p) || (Report() && (extended_ & LVS_EX_FULLROWSELECT))) {
        hit = i;
        f = LVHT_ONITEMLABEL;
      }
      if (hit >= 0 && subitem && Report()) *subitem = std::max(0, ColumnAt(p.x));
      // Only one cell can hold the point, so the search ends here even when it missed both picture
      // and label; the result then stays -1 with LVHT_NOWHERE.
      break;
    }
  }
  if (flags) *flags = f;
  return hit;
}

int ListView::FirstVisible() const {
  if (Report()) return std::max(0, top_);
  return 0;
}

int ListView::TopIndex() const {
  if (Report()) return top_;
  // Counts the columns scrolled wholly past: 10 rows, cells of 86 and an offset of 172 give item
  // 20.
  if (View() == LVS_LIST) return ListRows() * (scroll_x_ / std::max(1, CellWidth()));
  return 0;
}

int ListView::CountPerPage() const {
  // Only whole rows count, so this is 0 when the window has no room for one below the header.
  // Callers that step or divide by pages must raise it to 1 themselves.
  if (Report()) return std::max(0, (static_cast<int>(Client().bottom) - HeaderHeight()) / RowHeight());
  if (View() == LVS_LIST) return ListRows() * std::max(1, static_cast<int>(Client().right) / std::max(1, CellWidth()));
  return Count();
}

// The unit follows the view: rows for the report view's vertical bar, pixels elsewhere. PageSize
// and Offset must use the same unit for each bar, as MaxOffset subtracts one from the other. A
// direction in which the view doesn't scroll has size 0.
int ListView::ContentSize(int bar) const {
  const int rows = Count();
  if (Report()) return bar == SB_VERT ? rows : ColumnsWidth();
  if (View() == LVS_LIST) {
    // Rounded up so that a partly filled last column counts: 23 items in 10 rows make 3 columns.
    return bar == SB_HORZ ? ((rows + ListRows() - 1) / ListRows()) * CellWidth() : 0;
  }
  if (bar == SB_HORZ) return 0;
  const int columns = IconColumns();
  const int cell = View() == LVS_ICON ? kIconCell : RowHeight();
  return ((rows + columns - 1) / columns) * cell;
}

int ListView::PageSize(int bar) const {
  const RECT client = Client();
  if (Report() && bar == SB_VERT) return CountPerPage();
  return bar == SB_VERT ? client.bottom : client.right;
}

int ListView::LineStep(int bar) const {
  if (Report() && bar == SB_VERT) return 1;
  if (View() == LVS_ICON) return kIconCell / 3;
  return RowHeight();
}

// Returns a reference so that callers move the offset in place; all views share scroll_x_, while
// the vertical offset is top_ or scroll_y_ by view.
int& ListView::Offset(int bar) { return bar == SB_VERT ? (Report() ? top_ : scroll_y_) : scroll_x_; }

int ListView::MaxOffset(int bar) const { return std::max(0, ContentSize(bar) - PageSize(bar)); }

void ListView::UpdateScrollBars() {
  // SetScrollInfo can show or hide a bar, which resizes the client area and may send WM_SIZE back
  // into the control before it returns; the flag stops that nested call.
  if (updating_bars_) return;
  updating_bars_ = true;
  for (int bar : {SB_VERT, SB_HORZ}) {
    int& offset = Offset(bar);
    // Pulls the offset back when the content has shrunk or the window has grown, even if no bar is
    // shown.
    offset = std::clamp(offset, 0, MaxOffset(bar));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const bool needed = !(Style() & LVS_NOSCROLL) && ContentSize(bar) > PageSize(bar);
    info.nMin = 0;
    // The range's end is inclusive, and Windows stops the thumb at nMax - nPage + 1. For 100 rows
    // and a page of 20 that is 99 - 20 + 1 = 80, the same as MaxOffset. An empty range hides the
    // bar.
    info.nMax = needed ? ContentSize(bar) - 1 : 0;
    info.nPage = needed ? static_cast<UINT>(PageSize(bar)) : 0;
    info.nPos = offset;
    SetScrollInfo(window(), bar, &info, TRUE);
  }
  updating_bars_ = false;
}

void ListView::ScrollBy(int bar, int delta) {
  int& offset = Offset(bar);
  const int next = std::clamp(offset + delta, 0, MaxOffset(bar));
  if (next == offset) return;
  // Stored first, because both the bars and the header are placed from the new offset.
  offset = next;
  UpdateScrollBars();
  PlaceHeader();
  Invalidate();
}

void ListView::Scroll(int bar, WPARAM wparam) {
  const WORD code = LOWORD(wparam);
  // At least 1, so that paging still moves when not even one whole row fits.
  const int page = std::max(1, Report() && bar == SB_VERT ? CountPerPage() : PageSize(bar));
  switch (code) {
    // The horizontal codes have the same values as these (SB_LINELEFT equals SB_LINEUP, and so
    // on), so one switch serves both bars.
    case SB_LINEUP:
      ScrollBy(bar, -LineStep(bar));
      break;
    case SB_LINEDOWN:
      ScrollBy(bar, LineStep(bar));
      break;
    case SB_PAGEUP:
      ScrollBy(bar, -page);
      break;
    case SB_PAGEDOWN:
      ScrollBy(bar, page);
      break;
    case SB_TOP:
      ScrollBy(bar, -Offset(bar));
      break;
    case SB_BOTTOM:
      // The full maximum as a step overshoots from any offset but 0; ScrollBy clamps it to the
      // end.
      ScrollBy(bar, MaxOffset(bar));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      // The message carries just 16 bits of the position, so the 32-bit track position is asked
      // for first. It is absolute and is turned into a step for ScrollBy.
      const int target = GetScrollInfo(window(), bar, &info) ? info.nTrackPos : HIWORD(wparam);
      ScrollBy(bar, target - Offset(bar));
      break;
    }
    default:
      break;
  }
}

BOOL ListView::EnsureVisible(int index) {
  if (!Valid(index)) return FALSE;
  const RECT client = Client();
  if (Report()) {
    const int perPage = std::max(1, CountPerPage());
    if (index < top_) ScrollBy(SB_VERT, index - top_);
    else if (index >= top_ + perPage) ScrollBy(SB_VERT, index - perPage + 1 - top_);
    return TRUE;
  }
  const RECT b = Bounds(index);
  if (View() == LVS_LIST) {
    // Scrolls by just the part that sticks out. The left edge is tested first, so a cell wider
    // than the window isn't pushed further left.
    if (b.left < 0) ScrollBy(SB_HORZ, b.left);
    else if (b.right > client.right) ScrollBy(SB_HORZ, b.right - client.right);
  } else {
    if (b.top < 0) ScrollBy(SB_VERT, b.top);
    else if (b.bottom > client.bottom) ScrollBy(SB_VERT, b.bottom - client.bottom);
  }
  return TRUE;
}

void ListView::PlaceHeader() {
  if (!header_ || !HeaderShown()) return;
  const RECT client = Client();
  // The header window is shifted left by scroll_x_ and must be that much wider to reach the right
  // edge: at an offset of 40 in a 300 pixel client it is at least 340 wide.
  const int width = std::max<int>(client.right + scroll_x_, ColumnsWidth());
  SetWindowPos(header_, nullptr, -scroll_x_, 0, width, HeaderHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The order matters: the scroll ranges depend on the measured cells, and updating the bars can
// change both scroll_x_ and the client width that the header is placed by.
void ListView::Relayout() {
  MeasureCells();
  UpdateScrollBars();
  PlaceHeader();
}

void ListView::Changed() {
  Relayout();
  Invalidate();
}

void ListView::InvalidateItem(int index) const {
  if (!Valid(index)) return;
  RECT r = Report() ? Bounds(index) : ItemPart(index, LVIR_BOUNDS);
  // Reaches past the last column to the window's edge, matching the row area that Paint tests.
  if (Report()) r.right = std::max<LONG>(r.right, Client().right);
  InflateRect(&r, 1, 1);
  Invalidate(&r);
}

void ListView::InvalidateSelection() const {
  for (int i = 0; i < Count(); ++i) {
    // Focused items count too, since the focus rectangle, like the highlight's colour, depends on
    // whether the control has the focus.
    if (items_[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)) InvalidateItem(i);
  }
}

void ListView::DrawPicture(HDC dc, const RECT& r, int size) const {
  if (icon_) {
    DrawIconEx(dc, r.left, r.top, icon_, size, size, 0, nullptr, DI_NORMAL);
    return;
  }
  // Without the system's icon, a plain window picture of the same size.
  RECT frame{r.left + 1, r.top + 2, r.left + size - 1, r.top + size - 2};
  FillSys(dc, frame, COLOR_WINDOW);
  FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT bar{frame.left + 1, frame.top + 1, frame.right - 1, frame.top + 1 + size / 6};
  FillSys(dc, bar, COLOR_ACTIVECAPTION);
}

// The colours of an item's text, and its background: the highlight when it is
// selected and the selection shows, else the text background if one was set.
void ListView::LabelColors(HDC dc, bool selected, const RECT& box) const {
  // A selected item whose selection is hidden falls through and is painted like any other. When
  // shown without the focus, it gets the button colours in place of the highlight.
  if (selected && SelectionShown()) {
    const bool focused = HasFocus();
    FillSys(dc, box, focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    return;
  }
  if (text_back_ != CLR_DEFAULT && text_back_ != CLR_NONE) FillColor(dc, box, text_back_);
  SetTextColor(dc, ColorOr(text_color_, COLOR_WINDOWTEXT));
}

void ListView::PaintRow(HDC dc, int index, const RECT& client) const {
  const Item& item = items_[static_cast<size_t>(index)];
  const RECT row = Bounds(index);
  const bool selected = (item.state & LVIS_SELECTED) != 0;
  const bool fullRow = (extended_ & LVS_EX_FULLROWSELECT) != 0;
  // One fill and one text colour serve the whole row here; otherwise each cell sets its own below.
  if (fullRow) LabelColors(dc, selected, row);
  int left = row.left;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const Column& column = columns_[c];
    RECT cell{left, row.top, left + column.width, row.bottom};
    // Moved on before the visibility test, so skipped columns still push the later ones to their
    // place.
    left = cell.right;
    if (cell.right <= 0 || cell.left >= client.right) continue;
    if (!fullRow) {
      if (c == 0) {
        LabelColors(dc, selected, LabelRect(index));
      } else {
        // Resets the colour that the first column may have left as highlight text.
        SetTextColor(dc, ColorOr(text_color_, COLOR_WINDOWTEXT));
      }
    }
    // The text is looked up by the column's sub-item number, not its position; an item without
    // that sub-item yields an empty string.
    const std::string& text = item.Text(column.subitem);
    if (text.empty()) continue;
    RECT box = cell;
    InflateRect(&box, -2 * kLabelInset, 0);
    // The first column's text starts 2 pixels in, in line with LabelRect, where the others start
    // at 4.
    if (c == 0) box.left = cell.left + kLabelInset;
    UINT align = DT_LEFT;
    if (column.format & LVCFMT_RIGHT) align = DT_RIGHT;
    if (column.format & LVCFMT_CENTER) align = DT_CENTER;
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if ((item.state & LVIS_FOCUSED) && HasFocus()) {
    RECT focus = fullRow ? row : LabelRect(index);
    DrawFocusRect(dc, &focus);
  }
}

void ListView::PaintGrid(HDC dc, const RECT& client) const {
  const COLORREF color = GetSysColor(COLOR_BTNFACE);
  const int top = HeaderHeight();
  const int rowHeight = RowHeight();
  // The lines need no vertical offset because the report view scrolls by whole rows. They go on
  // below the last item to the window's bottom.
  for (int y = top + rowHeight - 1; y < client.bottom; y += rowHeight) Line(dc, 0, y, client.right, y, color);
  int x = -scroll_x_;
  for (const Column& c : columns_) {
    x += c.width;
    if (x > 0 && x <= client.right) Line(dc, x - 1, top, x - 1, client.bottom, color);
  }
}

void ListView::PaintIconItem(HDC dc, int index) const {
  const Item& item = items_[static_cast<size_t>(index)];
  const bool selected = (item.state & LVIS_SELECTED) != 0;
  const int size = View() == LVS_ICON ? kIconSize : kSmallIcon;
  DrawPicture(dc, IconRect(index), size);
  const RECT label = LabelRect(index);
  LabelColors(dc, selected, label);
  if (!item.text.empty()) {
    RECT box = label;
    // Narrowed only after LabelColors has filled the label, so the background extends past the
    // text on both sides.
    InflateRect(&box, -kLabelInset, 0);
    // Icon labels wrap, and DrawTextA clips whatever exceeds the one or two lines LabelRect
    // allows; the other views shorten the text with an ellipsis.
    const UINT format = View() == LVS_ICON ? (DT_CENTER | DT_WORDBREAK | DT_NOPREFIX)
                                           : (DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    DrawTextA(dc, item.text.data(), static_cast<int>(item.text.size()), &box, format);
  }
  if ((item.state & LVIS_FOCUSED) && HasFocus()) {
    RECT focus = label;
    DrawFocusRect(dc, &focus);
  }
}

void ListView::Paint() {
  PaintScope paint(window());
  const HDC dc = paint.dc();
  if (!dc) return;
  const RECT client = Client();
  if (back_ != CLR_NONE) FillColor(dc, client, ColorOr(back_, COLOR_WINDOW));
  SelectScope font(dc, FontOrDefault(font_));
  // Keeps the text from painting its own background over the fills made beneath it.
  SetBkMode(dc, TRANSPARENT);
  RECT area{};
  IntersectRect(&area, &paint.area(), &client);
  if (Report()) {
    // Drawn before the rows, so a full row highlight covers the lines it crosses.
    if (extended_ & LVS_EX_GRIDLINES) PaintGrid(dc, client);
    // CountPerPage leaves out a row cut off at the bottom, so the loop goes beyond it; rows
    // outside the update area are dropped by the test inside.
    const int last = std::min(Count(), top_ + CountPerPage() + 2);
    for (int i = std::max(0, top_); i < last; ++i) {
      RECT row = Bounds(i), visible{};
      row.right = client.right;
      if (IntersectRect(&visible, &row, &area)) PaintRow(dc, i, client);
    }
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    RECT bounds = Bounds(i), visible{};
    if (IntersectRect(&visible, &bounds, &area)) PaintIconItem(dc, i);
  }
}

}  // namespace comctl::listview
