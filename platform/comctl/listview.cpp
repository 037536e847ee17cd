// The list view ("SysListView32"): items with sub-items, shown as a grid of icons
// (LVS_ICON), rows of small icons (LVS_SMALLICON), columns of labels (LVS_LIST) or a
// table with a column header (LVS_REPORT).
//
// Items keep their text, sub-item texts, image index, value and state. The selection
// follows the mouse and the keyboard and every change of an item's state is offered
// to the parent first (LVN_ITEMCHANGING) and reported afterwards (LVN_ITEMCHANGED).
// Clicks report NM_CLICK, NM_DBLCLK and NM_RCLICK with an NMITEMACTIVATE; a click on
// a column title reports LVN_COLUMNCLICK. The report view's header is a header
// control of its own, a child of the list view; its notifications go on to the list
// view's parent.
//
// There are no image lists here: every item shows one generic picture (the system's
// application icon, at 32 or 16 pixels). LVS_EDITLABELS is accepted, but labels are
// not edited in place. Icons always stand in arrangement order.
#include <cctype>
#include <cstdlib>
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kIconCell = 75;     // icon view cell, both ways
constexpr int kIconSize = 32;
constexpr int kSmallIcon = 16;
constexpr int kLabelInset = 2;    // from a cell's edge to the label text
constexpr int kCellGap = 4;       // around the picture in icon cells
constexpr int kHeaderId = 0;

struct SubItem {
  int index;
  std::string text;
};

struct Item {
  std::string text;
  std::vector<SubItem> subitems;  // sorted by index, all >= 1
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;
  mutable int label_width = -1;  // the text's width in the control's font, once measured

  const std::string& Text(int subitem) const {
    static const std::string kEmpty;
    if (subitem == 0) return text;
    for (const SubItem& s : subitems) {
      if (s.index == subitem) return s.text;
    }
    return kEmpty;
  }
  void SetText(int subitem, std::string value) {
    if (subitem == 0) {
      text = std::move(value);
      label_width = -1;
      return;
    }
    auto it = std::lower_bound(subitems.begin(), subitems.end(), subitem,
                               [](const SubItem& s, int i) { return s.index < i; });
    if (it != subitems.end() && it->index == subitem) {
      it->text = std::move(value);
    } else {
      subitems.insert(it, SubItem{subitem, std::move(value)});
    }
  }
};

struct Column {
  int format = LVCFMT_LEFT;
  int width = 0;
  std::string text;
  int subitem = 0;
};

// A merge sort whose every access stays in bounds whatever the comparison answers:
// the order comes from a caller's callback, which may be inconsistent.
template <typename T, typename Less>
void MergeSort(std::vector<T>& values, Less less) {
  std::vector<T> scratch(values.size());
  for (size_t width = 1; width < values.size(); width *= 2) {
    for (size_t left = 0; left < values.size(); left += 2 * width) {
      const size_t mid = std::min(left + width, values.size());
      const size_t end = std::min(left + 2 * width, values.size());
      size_t a = left, b = mid, out = left;
      while (a < mid && b < end) scratch[out++] = less(values[b], values[a]) ? std::move(values[b++]) : std::move(values[a++]);
      while (a < mid) scratch[out++] = std::move(values[a++]);
      while (b < end) scratch[out++] = std::move(values[b++]);
    }
    values.swap(scratch);
  }
}

int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

class ListView final : public Control {
 public:
  explicit ListView(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        return Create();
      case WM_DESTROY:
        // The header goes with us as a child; forget it before it does.
        header_ = nullptr;
        return 0;
      case WM_SIZE:
        Relayout();
        return 0;
      case WM_STYLECHANGED:
        if (wparam == static_cast<WPARAM>(GWL_STYLE)) {
          ShowHeader();
          Relayout();
          Invalidate();
        }
        return 0;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wparam);
        text_height_ = FontHeight(font_);
        for (const Item& item : items_) item.label_width = -1;
        if (header_) SendMessageA(header_, WM_SETFONT, wparam, lparam);
        Relayout();
        if (LOWORD(lparam)) Invalidate();
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateSelection();
        Notify(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
        ButtonDown(message, PointFrom(lparam), wparam);
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        ButtonUp(message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK);
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window()) pending_click_ = false;
        return 0;
      case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wparam));
        return 0;
      case WM_VSCROLL:
      case WM_HSCROLL:
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wparam);
        return 0;
      case WM_MOUSEWHEEL:
        ScrollBy(SB_VERT, -static_cast<short>(HIWORD(wparam)) / 120 * 3 * LineStep(SB_VERT));
        return 0;
      case WM_NOTIFY:
        return HeaderNotify(reinterpret_cast<NMHDR*>(lparam), lparam);

      case LVM_GETBKCOLOR: return static_cast<LRESULT>(ColorOr(back_, COLOR_WINDOW));
      case LVM_SETBKCOLOR: back_ = static_cast<COLORREF>(lparam); Invalidate(); return TRUE;
      case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(ColorOr(text_color_, COLOR_WINDOWTEXT));
      case LVM_SETTEXTCOLOR: text_color_ = static_cast<COLORREF>(lparam); Invalidate(); return TRUE;
      case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(ColorOr(text_back_, COLOR_WINDOW));
      case LVM_SETTEXTBKCOLOR: text_back_ = static_cast<COLORREF>(lparam); Invalidate(); return TRUE;
      case LVM_GETITEMCOUNT: return static_cast<LRESULT>(items_.size());
      case LVM_GETITEMA: return GetItem(reinterpret_cast<LVITEMA*>(lparam));
      case LVM_SETITEMA: return SetItem(reinterpret_cast<const LVITEMA*>(lparam));
      case LVM_INSERTITEMA: return InsertItem(reinterpret_cast<const LVITEMA*>(lparam));
      case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wparam));
      case LVM_DELETEALLITEMS: return DeleteAllItems();
      case LVM_GETNEXTITEM: return NextItem(static_cast<int>(wparam), static_cast<UINT>(LOWORD(lparam)));
      case LVM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        if (!out || !Valid(static_cast<int>(wparam))) return FALSE;
        *out = ItemPart(static_cast<int>(wparam), out->left);
        return TRUE;
      }
      case LVM_GETITEMPOSITION: {
        auto* out = reinterpret_cast<POINT*>(lparam);
        if (!out || !Valid(static_cast<int>(wparam))) return FALSE;
        const RECT r = ItemPart(static_cast<int>(wparam), LVIR_BOUNDS);
        *out = POINT{r.left, r.top};
        return TRUE;
      }
      case LVM_GETSTRINGWIDTHA:
        return lparam ? TextWidth(font_, reinterpret_cast<LPCSTR>(lparam)) : 0;
      case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
        if (!info) return -1;
        info->iItem = HitTest(info->pt, &info->flags, &info->iSubItem);
        return info->iItem;
      }
      case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wparam));
      case LVM_GETCOLUMNA: return GetColumn(static_cast<int>(wparam), reinterpret_cast<LVCOLUMNA*>(lparam));
      case LVM_SETCOLUMNA: return SetColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNA*>(lparam));
      case LVM_INSERTCOLUMNA: return InsertColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNA*>(lparam));
      case LVM_DELETECOLUMN: return DeleteColumn(static_cast<int>(wparam));
      case LVM_GETCOLUMNWIDTH: return ColumnWidth(static_cast<int>(wparam));
      case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wparam), static_cast<int>(static_cast<short>(LOWORD(lparam))));
      case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
      case LVM_GETTOPINDEX: return TopIndex();
      case LVM_GETCOUNTPERPAGE: return CountPerPage();
      case LVM_SETITEMSTATE: return SetItemState(static_cast<int>(wparam), reinterpret_cast<const LVITEMA*>(lparam));
      case LVM_GETITEMSTATE: {
        const int index = static_cast<int>(wparam);
        return Valid(index) ? static_cast<LRESULT>(items_[static_cast<size_t>(index)].state & static_cast<UINT>(lparam)) : 0;
      }
      case LVM_GETITEMTEXTA: return GetItemText(static_cast<int>(wparam), reinterpret_cast<LVITEMA*>(lparam));
      case LVM_SETITEMTEXTA: return SetItemText(static_cast<int>(wparam), reinterpret_cast<const LVITEMA*>(lparam));
      case LVM_SORTITEMS: return SortItems(reinterpret_cast<PFNLVCOMPARE>(lparam), static_cast<LPARAM>(wparam));
      case LVM_GETSELECTEDCOUNT: {
        LRESULT n = 0;
        for (const Item& item : items_) n += (item.state & LVIS_SELECTED) != 0;
        return n;
      }
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = extended_;
        const DWORD mask = wparam ? static_cast<DWORD>(wparam) : ~DWORD{0};
        extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lparam) & mask);
        Invalidate();
        return static_cast<LRESULT>(previous);
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(extended_);
      case LVM_GETSELECTIONMARK: return mark_;
      case LVM_SETSELECTIONMARK: {
        const int previous = mark_;
        const int mark = static_cast<int>(lparam);
        mark_ = Valid(mark) ? mark : -1;
        return previous;
      }
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  DWORD View() const { return Style() & LVS_TYPEMASK; }
  bool Report() const { return View() == LVS_REPORT; }
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
  int Count() const { return static_cast<int>(items_.size()); }
  int RowHeight() const { return std::max(text_height_ + 4, kSmallIcon + 1); }
  bool HeaderShown() const { return header_ && Report() && !(Style() & LVS_NOCOLUMNHEADER); }
  int HeaderHeight() const { return HeaderShown() ? text_height_ + 6 : 0; }
  bool SelectionShown() const { return HasFocus() || (Style() & LVS_SHOWSELALWAYS); }

  LRESULT Create() {
    text_height_ = FontHeight(font_);
    icon_ = LoadIconA(nullptr, IDI_APPLICATION);
    const DWORD header_style = WS_CHILD | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    header_ = CreateWindowExA(0, WC_HEADERA, nullptr, header_style, 0, 0, 0, 0, window(),
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), nullptr, nullptr);
    if (!header_) return -1;
    ShowHeader();
    Relayout();
    return 0;
  }

  void ShowHeader() {
    if (!header_) return;
    const bool shown = HeaderShown();
    if ((IsWindowVisible(header_) != FALSE) != shown) ShowWindow(header_, shown ? SW_SHOWNA : SW_HIDE);
  }

  // ---------------------------------------------------------------------------
  // Geometry. Item rectangles are in client coordinates and include the scroll.

  int ColumnsWidth() const {
    int total = 0;
    for (const Column& c : columns_) total += c.width;
    return total;
  }
  int ColumnLeft(int column) const {
    int left = -scroll_x_;
    for (int c = 0; c < column; ++c) left += columns_[static_cast<size_t>(c)].width;
    return left;
  }

  // The width of the cells of the list and small-icon views: the widest label.
  int CellWidth() const {
    if (View() == LVS_LIST && list_width_ > 0) return list_width_;
    return cell_width_;
  }

  int LabelWidth(int index) const {
    const Item& item = items_[static_cast<size_t>(index)];
    if (item.label_width < 0) item.label_width = TextWidth(font_, item.text);
    return item.label_width;
  }

  void MeasureCells() {
    int widest = 0;
    for (int i = 0; i < Count(); ++i) widest = std::max(widest, LabelWidth(i));
    cell_width_ = kSmallIcon + 2 * kLabelInset + widest + 2 * kLabelInset + 2;
  }

  int IconColumns() const {
    const int width = Client().right;
    const int cell = View() == LVS_ICON ? kIconCell : CellWidth();
    return std::max(1, width / std::max(1, cell));
  }
  int ListRows() const { return std::max(1, static_cast<int>(Client().bottom) / RowHeight()); }

  // The whole cell of an item.
  RECT Bounds(int index) const {
    const int row_height = RowHeight();
    switch (View()) {
      case LVS_REPORT: {
        const int top = HeaderHeight() + (index - top_) * row_height;
        return RECT{-scroll_x_, top, -scroll_x_ + ColumnsWidth(), top + row_height};
      }
      case LVS_ICON: {
        const int columns = IconColumns();
        const int left = (index % columns) * kIconCell;
        const int top = (index / columns) * kIconCell - scroll_y_;
        return RECT{left, top, left + kIconCell, top + kIconCell};
      }
      case LVS_SMALLICON: {
        const int columns = IconColumns();
        const int width = CellWidth();
        const int left = (index % columns) * width;
        const int top = (index / columns) * row_height - scroll_y_;
        return RECT{left, top, left + width, top + row_height};
      }
      default: {
        const int rows = ListRows();
        const int width = CellWidth();
        const int left = (index / rows) * width - scroll_x_;
        const int top = (index % rows) * row_height;
        return RECT{left, top, left + width, top + row_height};
      }
    }
  }

  RECT IconRect(int index) const {
    const RECT b = Bounds(index);
    switch (View()) {
      case LVS_REPORT: return RECT{b.left, b.top, b.left, b.bottom};  // no pictures in rows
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
  RECT LabelRect(int index) const {
    const RECT b = Bounds(index);
    const int text_width = LabelWidth(index) + 2 * kLabelInset;
    if (View() == LVS_ICON) {
      RECT r{b.left + kLabelInset, b.top + 2 * kCellGap + kIconSize, b.right - kLabelInset, 0};
      const int width = r.right - r.left;
      const int lines = text_width > width ? 2 : 1;
      const int used = std::min(width, text_width);
      r.left = b.left + (kIconCell - used) / 2;
      r.right = r.left + used;
      r.bottom = r.top + lines * text_height_;
      return r;
    }
    if (View() == LVS_REPORT) {
      const int column_width = columns_.empty() ? 0 : columns_[0].width;
      return RECT{b.left, b.top, b.left + std::min(text_width, column_width), b.bottom};
    }
    const RECT icon = IconRect(index);
    return RECT{icon.right, b.top, std::min<int>(icon.right + text_width, b.right), b.bottom};
  }

  RECT ItemPart(int index, LONG code) const {
    switch (code) {
      case LVIR_ICON: return IconRect(index);
      case LVIR_LABEL: return LabelRect(index);
      case LVIR_SELECTBOUNDS: {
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
  int ColumnAt(int x) const {
    int left = -scroll_x_;
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (x >= left && x < left + columns_[c].width) return static_cast<int>(c);
      left += columns_[c].width;
    }
    return -1;
  }

  // The item at a point: its picture or label, or anywhere in the row with
  // LVS_EX_FULLROWSELECT. Sub-item is the column under the point.
  int HitTest(POINT p, UINT* flags, int* subitem) const {
    const RECT client = Client();
    UINT f = LVHT_NOWHERE;
    int hit = -1;
    if (subitem) *subitem = 0;
    if (p.y < (Report() ? HeaderHeight() : 0)) {
      f = LVHT_ABOVE;
    } else if (p.y >= client.bottom) {
      f = LVHT_BELOW;
    } else if (p.x < 0) {
      f = LVHT_TOLEFT;
    } else if (p.x >= client.right) {
      f = LVHT_TORIGHT;
    } else {
      for (int i = FirstVisible(); i >= 0 && i < Count(); ++i) {
        const RECT bounds = Bounds(i);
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
        break;
      }
    }
    if (flags) *flags = f;
    return hit;
  }

  int FirstVisible() const {
    if (Report()) return std::max(0, top_);
    return 0;
  }

  int TopIndex() const {
    if (Report()) return top_;
    if (View() == LVS_LIST) return ListRows() * (scroll_x_ / std::max(1, CellWidth()));
    return 0;
  }

  int CountPerPage() const {
    if (Report()) return std::max(0, (static_cast<int>(Client().bottom) - HeaderHeight()) / RowHeight());
    if (View() == LVS_LIST) return ListRows() * std::max(1, static_cast<int>(Client().right) / std::max(1, CellWidth()));
    return Count();
  }

  // ---------------------------------------------------------------------------
  // Scrolling: the report view scrolls by rows down and by pixels across, the icon
  // views by pixels down, the list view by pixels across.

  int ContentSize(int bar) const {
    const int rows = Count();
    if (Report()) return bar == SB_VERT ? rows : ColumnsWidth();
    if (View() == LVS_LIST) {
      return bar == SB_HORZ ? ((rows + ListRows() - 1) / ListRows()) * CellWidth() : 0;
    }
    if (bar == SB_HORZ) return 0;
    const int columns = IconColumns();
    const int cell = View() == LVS_ICON ? kIconCell : RowHeight();
    return ((rows + columns - 1) / columns) * cell;
  }
  int PageSize(int bar) const {
    const RECT client = Client();
    if (Report() && bar == SB_VERT) return CountPerPage();
    return bar == SB_VERT ? client.bottom : client.right;
  }
  int LineStep(int bar) const {
    if (Report() && bar == SB_VERT) return 1;
    if (View() == LVS_ICON) return kIconCell / 3;
    return RowHeight();
  }
  int& Offset(int bar) { return bar == SB_VERT ? (Report() ? top_ : scroll_y_) : scroll_x_; }
  int MaxOffset(int bar) const { return std::max(0, ContentSize(bar) - PageSize(bar)); }

  void UpdateScrollBars() {
    if (updating_bars_) return;
    updating_bars_ = true;
    for (int bar : {SB_VERT, SB_HORZ}) {
      int& offset = Offset(bar);
      offset = std::clamp(offset, 0, MaxOffset(bar));
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      const bool needed = !(Style() & LVS_NOSCROLL) && ContentSize(bar) > PageSize(bar);
      info.nMin = 0;
      info.nMax = needed ? ContentSize(bar) - 1 : 0;
      info.nPage = needed ? static_cast<UINT>(PageSize(bar)) : 0;
      info.nPos = offset;
      SetScrollInfo(window(), bar, &info, TRUE);
    }
    updating_bars_ = false;
  }

  void ScrollBy(int bar, int delta) {
    int& offset = Offset(bar);
    const int next = std::clamp(offset + delta, 0, MaxOffset(bar));
    if (next == offset) return;
    offset = next;
    UpdateScrollBars();
    PlaceHeader();
    Invalidate();
  }

  void Scroll(int bar, WPARAM wparam) {
    const WORD code = LOWORD(wparam);
    const int page = std::max(1, Report() && bar == SB_VERT ? CountPerPage() : PageSize(bar));
    switch (code) {
      case SB_LINEUP: ScrollBy(bar, -LineStep(bar)); break;
      case SB_LINEDOWN: ScrollBy(bar, LineStep(bar)); break;
      case SB_PAGEUP: ScrollBy(bar, -page); break;
      case SB_PAGEDOWN: ScrollBy(bar, page); break;
      case SB_TOP: ScrollBy(bar, -Offset(bar)); break;
      case SB_BOTTOM: ScrollBy(bar, MaxOffset(bar)); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        const int target = GetScrollInfo(window(), bar, &info) ? info.nTrackPos : HIWORD(wparam);
        ScrollBy(bar, target - Offset(bar));
        break;
      }
      default: break;
    }
  }

  BOOL EnsureVisible(int index) {
    if (!Valid(index)) return FALSE;
    const RECT client = Client();
    if (Report()) {
      const int per_page = std::max(1, CountPerPage());
      if (index < top_) ScrollBy(SB_VERT, index - top_);
      else if (index >= top_ + per_page) ScrollBy(SB_VERT, index - per_page + 1 - top_);
      return TRUE;
    }
    const RECT b = Bounds(index);
    if (View() == LVS_LIST) {
      if (b.left < 0) ScrollBy(SB_HORZ, b.left);
      else if (b.right > client.right) ScrollBy(SB_HORZ, b.right - client.right);
    } else {
      if (b.top < 0) ScrollBy(SB_VERT, b.top);
      else if (b.bottom > client.bottom) ScrollBy(SB_VERT, b.bottom - client.bottom);
    }
    return TRUE;
  }

  void PlaceHeader() {
    if (!header_ || !HeaderShown()) return;
    const RECT client = Client();
    const int width = std::max<int>(client.right + scroll_x_, ColumnsWidth());
    SetWindowPos(header_, nullptr, -scroll_x_, 0, width, HeaderHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Relayout() {
    MeasureCells();
    UpdateScrollBars();
    PlaceHeader();
  }

  void Changed() {
    Relayout();
    Invalidate();
  }

  // ---------------------------------------------------------------------------
  // Items.

  LRESULT GetItem(LVITEMA* out) const {
    if (!out || !Valid(out->iItem) || out->iSubItem < 0) return FALSE;
    const Item& item = items_[static_cast<size_t>(out->iItem)];
    if (out->mask & LVIF_TEXT) CopyText(item.Text(out->iSubItem), out->pszText, out->cchTextMax);
    if (out->mask & LVIF_IMAGE) out->iImage = item.image;
    if (out->iSubItem == 0) {
      if (out->mask & LVIF_PARAM) out->lParam = item.param;
      if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
    }
    return TRUE;
  }

  LRESULT SetItem(const LVITEMA* in) {
    if (!in || !Valid(in->iItem) || in->iSubItem < 0) return FALSE;
    const int index = in->iItem;
    Item& item = items_[static_cast<size_t>(index)];
    if (in->mask & LVIF_TEXT) item.SetText(in->iSubItem, TextFrom(in->pszText));
    if (in->iSubItem == 0) {
      if (in->mask & LVIF_IMAGE) item.image = in->iImage;
      if (in->mask & LVIF_PARAM) item.param = in->lParam;
    }
    Changed();
    if (in->iSubItem == 0 && (in->mask & LVIF_STATE)) {
      return ChangeState(index, (item.state & ~in->stateMask) | (in->state & in->stateMask)) ? TRUE : FALSE;
    }
    return TRUE;
  }

  int SortedPosition(const std::string& text) const {
    const DWORD style = Style();
    if (!(style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))) return -1;
    const bool descending = (style & LVS_SORTDESCENDING) != 0;
    int i = 0;
    while (i < Count()) {
      const int order = CompareNoCase(text, items_[static_cast<size_t>(i)].text);
      if (descending ? order > 0 : order < 0) break;
      ++i;
    }
    return i;
  }

  LRESULT InsertItem(const LVITEMA* in) {
    if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
    Item item;
    if (in->mask & LVIF_TEXT) item.text = TextFrom(in->pszText);
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_PARAM) item.param = in->lParam;
    if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask;
    const int sorted = SortedPosition(item.text);
    const int index = sorted >= 0 ? sorted : std::min(in->iItem, Count());
    // One focused item at most, and one selected in a single-selection list.
    for (Item& other : items_) {
      if (item.state & LVIS_FOCUSED) other.state &= ~static_cast<UINT>(LVIS_FOCUSED);
      if ((item.state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) other.state &= ~static_cast<UINT>(LVIS_SELECTED);
    }
    items_.insert(items_.begin() + index, std::move(item));
    if (mark_ >= index) ++mark_;
    Changed();
    NMLISTVIEW info{};
    info.iItem = index;
    info.lParam = items_[static_cast<size_t>(index)].param;
    Notify(LVN_INSERTITEM, &info.hdr);
    return index;
  }

  void Removed(int index) {
    if (mark_ == index) mark_ = -1;
    else if (mark_ > index) --mark_;
    if (pressed_item_ == index) pressed_item_ = -1;
    else if (pressed_item_ > index) --pressed_item_;
  }

  LRESULT DeleteItem(int index) {
    if (!Valid(index)) return FALSE;
    NMLISTVIEW info{};
    info.iItem = index;
    info.iSubItem = 0;
    info.lParam = items_[static_cast<size_t>(index)].param;
    Notify(LVN_DELETEITEM, &info.hdr);
    if (!Alive() || !Valid(index)) return FALSE;
    items_.erase(items_.begin() + index);
    Removed(index);
    Changed();
    return TRUE;
  }

  // LVN_DELETEALLITEMS first; unless the parent answers TRUE, an LVN_DELETEITEM for
  // each item follows.
  LRESULT DeleteAllItems() {
    NMLISTVIEW all{};
    all.iItem = -1;
    const bool quiet = Notify(LVN_DELETEALLITEMS, &all.hdr) != 0;
    if (!Alive()) return FALSE;
    if (!quiet) {
      for (int i = 0; i < Count(); ++i) {
        NMLISTVIEW info{};
        info.iItem = i;
        info.lParam = items_[static_cast<size_t>(i)].param;
        Notify(LVN_DELETEITEM, &info.hdr);
        if (!Alive()) return FALSE;
      }
    }
    items_.clear();
    mark_ = -1;
    pressed_item_ = -1;
    top_ = scroll_x_ = scroll_y_ = 0;
    Changed();
    return TRUE;
  }

  LRESULT GetItemText(int index, LVITEMA* out) const {
    if (!out) return 0;
    if (!Valid(index) || out->iSubItem < 0) {
      CopyText({}, out->pszText, out->cchTextMax);
      return 0;
    }
    return CopyText(items_[static_cast<size_t>(index)].Text(out->iSubItem), out->pszText, out->cchTextMax);
  }

  LRESULT SetItemText(int index, const LVITEMA* in) {
    if (!in || !Valid(index) || in->iSubItem < 0) return FALSE;
    items_[static_cast<size_t>(index)].SetText(in->iSubItem, TextFrom(in->pszText));
    Changed();
    return TRUE;
  }

  LRESULT SortItems(PFNLVCOMPARE compare, LPARAM sort) {
    if (!compare) return FALSE;
    // The callback sees the items' values; the order moves the whole items.
    std::vector<Item> sorted = items_;
    MergeSort(sorted, [&](const Item& a, const Item& b) { return compare(a.param, b.param, sort) < 0; });
    if (!Alive()) return FALSE;
    items_ = std::move(sorted);
    mark_ = -1;
    Changed();
    return TRUE;
  }

  // ---------------------------------------------------------------------------
  // State.

  // Gives an item a new state, with LVN_ITEMCHANGING (a non-zero answer keeps the
  // old state) and LVN_ITEMCHANGED. Keeps the focus on one item and, in a
  // single-selection list, the selection as well. False when refused.
  bool ChangeState(int index, UINT state) {
    if (!Valid(index)) return false;
    const UINT old = items_[static_cast<size_t>(index)].state;
    if (state == old) return true;
    NMLISTVIEW info{};
    info.iItem = index;
    info.uNewState = state;
    info.uOldState = old;
    info.uChanged = LVIF_STATE;
    info.lParam = items_[static_cast<size_t>(index)].param;
    if (Notify(LVN_ITEMCHANGING, &info.hdr) || !Alive() || !Valid(index)) return false;
    const UINT gained = state & ~old;
    if (gained & LVIS_FOCUSED) {
      for (int i = 0; i < Count(); ++i) {
        if (i != index && (items_[static_cast<size_t>(i)].state & LVIS_FOCUSED)) {
          ChangeState(i, items_[static_cast<size_t>(i)].state & ~static_cast<UINT>(LVIS_FOCUSED));
          if (!Alive() || !Valid(index)) return false;
        }
      }
    }
    if ((gained & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) {
      for (int i = 0; i < Count(); ++i) {
        if (i != index && (items_[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
          ChangeState(i, items_[static_cast<size_t>(i)].state & ~static_cast<UINT>(LVIS_SELECTED));
          if (!Alive() || !Valid(index)) return false;
        }
      }
    }
    items_[static_cast<size_t>(index)].state = state;
    InvalidateItem(index);
    info = NMLISTVIEW{};
    info.iItem = index;
    info.uNewState = state;
    info.uOldState = old;
    info.uChanged = LVIF_STATE;
    info.lParam = items_[static_cast<size_t>(index)].param;
    Notify(LVN_ITEMCHANGED, &info.hdr);
    return Alive();
  }

  LRESULT SetItemState(int index, const LVITEMA* in) {
    if (!in) return FALSE;
    auto apply = [&](int i) {
      const UINT old = items_[static_cast<size_t>(i)].state;
      return ChangeState(i, (old & ~in->stateMask) | (in->state & in->stateMask));
    };
    if (index == -1) {
      bool ok = true;
      for (int i = 0; i < Count() && Alive(); ++i) ok = apply(i) && ok;
      return ok ? TRUE : FALSE;
    }
    if (!Valid(index)) return FALSE;
    return apply(index) ? TRUE : FALSE;
  }

  // Selects exactly the items from `first` to `last` (in index order) and focuses
  // `focus`. Items leave the selection before others join it, so a single-selection
  // list never holds two.
  void SelectRange(int first, int last, int focus) {
    if (first > last) std::swap(first, last);
    for (int i = 0; i < Count() && Alive(); ++i) {
      const UINT old = items_[static_cast<size_t>(i)].state;
      if ((i < first || i > last) && (old & LVIS_SELECTED)) ChangeState(i, old & ~static_cast<UINT>(LVIS_SELECTED));
    }
    if (Alive() && Valid(focus)) {
      ChangeState(focus, items_[static_cast<size_t>(focus)].state | LVIS_SELECTED | LVIS_FOCUSED);
    }
    for (int i = first; i <= last && Alive(); ++i) {
      if (i != focus && Valid(i)) ChangeState(i, items_[static_cast<size_t>(i)].state | LVIS_SELECTED);
    }
  }

  void DeselectAll() {
    for (int i = 0; i < Count() && Alive(); ++i) {
      const UINT old = items_[static_cast<size_t>(i)].state;
      if (old & LVIS_SELECTED) ChangeState(i, old & ~static_cast<UINT>(LVIS_SELECTED));
    }
  }

  int Focused() const {
    for (int i = 0; i < Count(); ++i) {
      if (items_[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
    }
    return -1;
  }

  // The nearest item in a direction, by the items' places on the screen.
  int Neighbour(int from, UINT direction) const {
    if (!Valid(from)) return -1;
    if (Report()) {
      if (direction == LVNI_ABOVE) return from > 0 ? from - 1 : -1;
      if (direction == LVNI_BELOW) return from + 1 < Count() ? from + 1 : -1;
      return -1;
    }
    const RECT a = Bounds(from);
    int best = -1;
    long best_distance = 0;
    for (int i = 0; i < Count(); ++i) {
      if (i == from) continue;
      const RECT b = Bounds(i);
      long along = 0, across = 0;
      switch (direction) {
        case LVNI_ABOVE: along = a.top - b.top; across = std::abs(a.left - b.left); break;
        case LVNI_BELOW: along = b.top - a.top; across = std::abs(a.left - b.left); break;
        case LVNI_TOLEFT: along = a.left - b.left; across = std::abs(a.top - b.top); break;
        case LVNI_TORIGHT: along = b.left - a.left; across = std::abs(a.top - b.top); break;
        default: return -1;
      }
      if (along <= 0) continue;
      const long distance = along + 4 * across;
      if (best < 0 || distance < best_distance) {
        best = i;
        best_distance = distance;
      }
    }
    return best;
  }

  LRESULT NextItem(int start, UINT flags) const {
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    auto matches = [&](int i) { return (items_[static_cast<size_t>(i)].state & wanted) == wanted; };
    if (direction) {
      int i = start;
      while ((i = Neighbour(i, direction)) >= 0) {
        if (matches(i)) return i;
      }
      return -1;
    }
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
      if (matches(i)) return i;
    }
    return -1;
  }

  // ---------------------------------------------------------------------------
  // Columns.

  void SyncHeaderItem(int column, bool insert) {
    if (!header_) return;
    const Column& c = columns_[static_cast<size_t>(column)];
    HDITEMA item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = c.width;
    item.pszText = const_cast<LPSTR>(c.text.c_str());
    item.fmt = HDF_STRING | ((c.format & LVCFMT_RIGHT) ? HDF_RIGHT : (c.format & LVCFMT_CENTER) ? HDF_CENTER : HDF_LEFT);
    syncing_header_ = true;
    SendMessageA(header_, insert ? HDM_INSERTITEMA : HDM_SETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    syncing_header_ = false;
  }

  LRESULT InsertColumn(int index, const LVCOLUMNA* in) {
    if (!in || index < 0) return -1;
    index = std::min(index, static_cast<int>(columns_.size()));
    Column c;
    if (in->mask & LVCF_FMT) c.format = in->fmt;
    if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
    if (in->mask & LVCF_TEXT) c.text = TextFrom(in->pszText);
    c.subitem = (in->mask & LVCF_SUBITEM) ? std::max(0, in->iSubItem) : index;
    columns_.insert(columns_.begin() + index, std::move(c));
    SyncHeaderItem(index, true);
    Changed();
    return index;
  }

  LRESULT GetColumn(int index, LVCOLUMNA* out) const {
    if (!out || index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
    const Column& c = columns_[static_cast<size_t>(index)];
    if (out->mask & LVCF_FMT) out->fmt = c.format;
    if (out->mask & LVCF_WIDTH) out->cx = c.width;
    if (out->mask & LVCF_TEXT) CopyText(c.text, out->pszText, out->cchTextMax);
    if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subitem;
    return TRUE;
  }

  LRESULT SetColumn(int index, const LVCOLUMNA* in) {
    if (!in || index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
    Column& c = columns_[static_cast<size_t>(index)];
    if (in->mask & LVCF_FMT) c.format = in->fmt;
    if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
    if (in->mask & LVCF_TEXT) c.text = TextFrom(in->pszText);
    if (in->mask & LVCF_SUBITEM) c.subitem = std::max(0, in->iSubItem);
    SyncHeaderItem(index, false);
    Changed();
    return TRUE;
  }

  LRESULT DeleteColumn(int index) {
    if (index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
    columns_.erase(columns_.begin() + index);
    if (header_) {
      syncing_header_ = true;
      SendMessageA(header_, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
      syncing_header_ = false;
    }
    Changed();
    return TRUE;
  }

  LRESULT ColumnWidth(int index) const {
    if (Report()) {
      return index >= 0 && index < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(index)].width : 0;
    }
    return View() == LVS_LIST ? CellWidth() : 0;
  }

  LRESULT SetColumnWidth(int index, int width) {
    if (View() == LVS_LIST) {
      if (index != 0 || width < 0) return FALSE;
      list_width_ = width;
      Changed();
      return TRUE;
    }
    if (!Report() || index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
    Column& c = columns_[static_cast<size_t>(index)];
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
      int widest = 0;
      for (const Item& item : items_) widest = std::max(widest, TextWidth(font_, item.Text(c.subitem)));
      widest += 4 * kLabelInset;
      if (width == LVSCW_AUTOSIZE_USEHEADER) {
        widest = std::max(widest, TextWidth(font_, c.text) + 12);
        // The last column takes whatever room is left.
        if (index + 1 == static_cast<int>(columns_.size())) {
          const int rest = static_cast<int>(Client().right) - (ColumnsWidth() - c.width);
          widest = std::max(widest, rest);
        }
      }
      width = widest;
    }
    c.width = std::max(0, width);
    SyncHeaderItem(index, false);
    Changed();
    return TRUE;
  }

  // Notifications of the header: widths follow the header, column clicks become
  // LVN_COLUMNCLICK, and every notification goes on to our parent.
  LRESULT HeaderNotify(NMHDR* header, LPARAM lparam) {
    if (!header || header->hwndFrom != header_ || !header_) return 0;
    const UINT code = header->code;
    if (code == HDN_ITEMCHANGEDA && !syncing_header_) {
      const auto* info = reinterpret_cast<NMHEADERA*>(header);
      if (info->pitem && (info->pitem->mask & HDI_WIDTH) && info->iItem >= 0 &&
          info->iItem < static_cast<int>(columns_.size())) {
        columns_[static_cast<size_t>(info->iItem)].width = std::max(0, info->pitem->cxy);
        Changed();
      }
    }
    if (code == NM_CLICK || code == NM_RCLICK) return 0;
    const HWND parent = GetParent(window());
    LRESULT answer = 0;
    if (parent && !syncing_header_) answer = SendMessageA(parent, WM_NOTIFY, header->idFrom, lparam);
    if (code == HDN_ITEMCLICKA && Alive()) {
      NMLISTVIEW info{};
      info.iItem = -1;
      info.iSubItem = reinterpret_cast<NMHEADERA*>(header)->iItem;
      Notify(LVN_COLUMNCLICK, &info.hdr);
    }
    return answer;
  }

  // ---------------------------------------------------------------------------
  // Mouse and keyboard.

  UINT KeyFlags() const {
    UINT flags = 0;
    if (KeyDown(VK_MENU)) flags |= LVKF_ALT;
    if (KeyDown(VK_CONTROL)) flags |= LVKF_CONTROL;
    if (KeyDown(VK_SHIFT)) flags |= LVKF_SHIFT;
    return flags;
  }

  void ClickSelect(int hit, WPARAM keys, bool right) {
    const bool multi = !(Style() & LVS_SINGLESEL);
    if (hit < 0) {
      if (!right && !(multi && (keys & (MK_CONTROL | MK_SHIFT)))) DeselectAll();
      return;
    }
    if (right) {
      if (!(items_[static_cast<size_t>(hit)].state & LVIS_SELECTED)) SelectRange(hit, hit, hit);
      return;
    }
    if (multi && (keys & MK_SHIFT) && Valid(mark_)) {
      SelectRange(mark_, hit, hit);
    } else if (multi && (keys & MK_CONTROL)) {
      ChangeState(hit, items_[static_cast<size_t>(hit)].state ^ LVIS_SELECTED);
      if (Alive() && Valid(hit)) ChangeState(hit, items_[static_cast<size_t>(hit)].state | LVIS_FOCUSED);
      mark_ = hit;
    } else {
      SelectRange(hit, hit, hit);
      mark_ = hit;
    }
  }

  void ActivateNotify(UINT code, POINT p, int hit, int subitem) {
    NMITEMACTIVATE info{};
    info.iItem = hit;
    info.iSubItem = hit >= 0 ? subitem : 0;
    info.ptAction = p;
    info.uKeyFlags = KeyFlags();
    if (Valid(hit)) info.lParam = items_[static_cast<size_t>(hit)].param;
    Notify(code, &info.hdr);
  }

  void ButtonDown(UINT message, POINT p, WPARAM keys) {
    if (!HasFocus()) {
      SetFocus(window());
      if (!Alive()) return;
    }
    UINT flags = 0;
    int subitem = 0;
    const int hit = HitTest(p, &flags, &subitem);
    ClickSelect(hit, keys, message == WM_RBUTTONDOWN);
    if (!Alive()) return;
    if (message == WM_LBUTTONDBLCLK) {
      // The release that ends a double click reports nothing more.
      pending_click_ = false;
      ActivateNotify(NM_DBLCLK, p, hit, subitem);
      return;
    }
    pending_click_ = true;
    pressed_item_ = hit;
    pressed_subitem_ = subitem;
    press_point_ = p;
    SetCapture(window());
  }

  void ButtonUp(UINT code) {
    const bool pending = pending_click_;
    pending_click_ = false;
    if (GetCapture() == window()) ReleaseCapture();
    if (pending) ActivateNotify(code, press_point_, pressed_item_, pressed_subitem_);
  }

  void OnKey(UINT vk) {
    const int focus = Focused();
    int target = -1;
    switch (vk) {
      case VK_UP: target = Valid(focus) ? Neighbour(focus, LVNI_ABOVE) : 0; break;
      case VK_DOWN: target = Valid(focus) ? Neighbour(focus, LVNI_BELOW) : 0; break;
      case VK_LEFT: target = Valid(focus) ? Neighbour(focus, LVNI_TOLEFT) : 0; break;
      case VK_RIGHT: target = Valid(focus) ? Neighbour(focus, LVNI_TORIGHT) : 0; break;
      case VK_HOME: target = 0; break;
      case VK_END: target = Count() - 1; break;
      case VK_PRIOR: target = std::max(0, (Valid(focus) ? focus : 0) - std::max(1, CountPerPage() - 1)); break;
      case VK_NEXT: target = std::min(Count() - 1, (Valid(focus) ? focus : 0) + std::max(1, CountPerPage() - 1)); break;
      case VK_SPACE:
        if (Valid(focus)) {
          const UINT old = items_[static_cast<size_t>(focus)].state;
          const bool toggle = KeyDown(VK_CONTROL) && !(Style() & LVS_SINGLESEL);
          ChangeState(focus, toggle ? old ^ LVIS_SELECTED : old | LVIS_SELECTED);
        }
        return;
      case VK_RETURN:
        Notify(NM_RETURN);
        return;
      default:
        return;
    }
    if (!Valid(target)) return;
    const bool multi = !(Style() & LVS_SINGLESEL);
    if (multi && KeyDown(VK_SHIFT) && Valid(mark_)) {
      SelectRange(mark_, target, target);
    } else if (multi && KeyDown(VK_CONTROL)) {
      ChangeState(target, items_[static_cast<size_t>(target)].state | LVIS_FOCUSED);
    } else {
      SelectRange(target, target, target);
      mark_ = target;
    }
    if (Alive()) EnsureVisible(target);
  }

  // ---------------------------------------------------------------------------
  // Painting.

  void InvalidateItem(int index) const {
    if (!Valid(index)) return;
    RECT r = Report() ? Bounds(index) : ItemPart(index, LVIR_BOUNDS);
    if (Report()) r.right = std::max<LONG>(r.right, Client().right);
    InflateRect(&r, 1, 1);
    Invalidate(&r);
  }

  void InvalidateSelection() const {
    for (int i = 0; i < Count(); ++i) {
      if (items_[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)) InvalidateItem(i);
    }
  }

  void DrawPicture(HDC dc, const RECT& r, int size) const {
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
  void LabelColors(HDC dc, bool selected, const RECT& box) const {
    if (selected && SelectionShown()) {
      const bool focused = HasFocus();
      FillSys(dc, box, focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
      SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
      return;
    }
    if (text_back_ != CLR_DEFAULT && text_back_ != CLR_NONE) FillColor(dc, box, text_back_);
    SetTextColor(dc, ColorOr(text_color_, COLOR_WINDOWTEXT));
  }

  void PaintRow(HDC dc, int index, const RECT& client) const {
    const Item& item = items_[static_cast<size_t>(index)];
    const RECT row = Bounds(index);
    const bool selected = (item.state & LVIS_SELECTED) != 0;
    const bool full_row = (extended_ & LVS_EX_FULLROWSELECT) != 0;
    if (full_row) LabelColors(dc, selected, row);
    int left = row.left;
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Column& column = columns_[c];
      RECT cell{left, row.top, left + column.width, row.bottom};
      left = cell.right;
      if (cell.right <= 0 || cell.left >= client.right) continue;
      if (!full_row) {
        if (c == 0) {
          LabelColors(dc, selected, LabelRect(index));
        } else {
          SetTextColor(dc, ColorOr(text_color_, COLOR_WINDOWTEXT));
        }
      }
      const std::string& text = item.Text(column.subitem);
      if (text.empty()) continue;
      RECT box = cell;
      InflateRect(&box, -2 * kLabelInset, 0);
      if (c == 0) box.left = cell.left + kLabelInset;
      UINT align = DT_LEFT;
      if (column.format & LVCFMT_RIGHT) align = DT_RIGHT;
      if (column.format & LVCFMT_CENTER) align = DT_CENTER;
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((item.state & LVIS_FOCUSED) && HasFocus()) {
      RECT focus = full_row ? row : LabelRect(index);
      DrawFocusRect(dc, &focus);
    }
  }

  void PaintGrid(HDC dc, const RECT& client) const {
    const COLORREF color = GetSysColor(COLOR_BTNFACE);
    const int top = HeaderHeight();
    const int row_height = RowHeight();
    for (int y = top + row_height - 1; y < client.bottom; y += row_height) Line(dc, 0, y, client.right, y, color);
    int x = -scroll_x_;
    for (const Column& c : columns_) {
      x += c.width;
      if (x > 0 && x <= client.right) Line(dc, x - 1, top, x - 1, client.bottom, color);
    }
  }

  void PaintIconItem(HDC dc, int index) const {
    const Item& item = items_[static_cast<size_t>(index)];
    const bool selected = (item.state & LVIS_SELECTED) != 0;
    const int size = View() == LVS_ICON ? kIconSize : kSmallIcon;
    DrawPicture(dc, IconRect(index), size);
    const RECT label = LabelRect(index);
    LabelColors(dc, selected, label);
    if (!item.text.empty()) {
      RECT box = label;
      InflateRect(&box, -kLabelInset, 0);
      const UINT format = View() == LVS_ICON ? (DT_CENTER | DT_WORDBREAK | DT_NOPREFIX)
                                             : (DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      DrawTextA(dc, item.text.data(), static_cast<int>(item.text.size()), &box, format);
    }
    if ((item.state & LVIS_FOCUSED) && HasFocus()) {
      RECT focus = label;
      DrawFocusRect(dc, &focus);
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    if (back_ != CLR_NONE) FillColor(dc, client, ColorOr(back_, COLOR_WINDOW));
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    RECT area{};
    IntersectRect(&area, &paint.area(), &client);
    if (Report()) {
      if (extended_ & LVS_EX_GRIDLINES) PaintGrid(dc, client);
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

  HWND header_ = nullptr;
  HFONT font_ = nullptr;
  HICON icon_ = nullptr;
  int text_height_ = 13;
  std::vector<Item> items_;
  std::vector<Column> columns_;
  DWORD extended_ = 0;
  COLORREF back_ = CLR_DEFAULT;
  COLORREF text_color_ = CLR_DEFAULT;
  COLORREF text_back_ = CLR_DEFAULT;
  int top_ = 0;       // report view: the first row shown
  int scroll_x_ = 0;  // pixels
  int scroll_y_ = 0;  // pixels, icon views
  int list_width_ = 0;
  int cell_width_ = 0;  // list and small-icon cells, from the widest label
  int mark_ = -1;     // the selection mark, where Shift+click ranges start
  bool pending_click_ = false;
  int pressed_item_ = -1;
  int pressed_subitem_ = 0;
  POINT press_point_{};
  bool updating_bars_ = false;
  bool syncing_header_ = false;
};

}  // namespace

bool RegisterListViewClass() {
  return RegisterHeaderClass() &&
         RegisterControlClass(WC_LISTVIEWA, ControlProc<ListView>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
