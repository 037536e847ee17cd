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
#include <cstdlib>

#include "comctl/listview.h"

namespace comctl::listview {
namespace {

// A merge sort whose every access stays in bounds whatever the comparison answers:
// the order comes from a caller's callback, which may be inconsistent.
template <typename T, typename Less>
void MergeSort(std::vector<T>& values, Less less) {
  // Bottom-up merge: sorted runs of 1, then 2, then 4 elements are merged pairwise into scratch
  // until one run spans everything. Five values take three passes, at widths 1, 2 and 4. An empty
  // or single-element vector skips the loop.
  std::vector<T> scratch(values.size());
  for (size_t width = 1; width < values.size(); width *= 2) {
    for (size_t left = 0; left < values.size(); left += 2 * width) {
      // Both ends are clamped to the size, so the last pair may be short or have no right half.
      // With five values at width 1, left = 4 gives mid = end = 5, and the lone element is simply
      // carried over.
      const size_t mid = std::min(left + width, values.size());
      const size_t end = std::min(left + 2 * width, values.size());
      size_t a = left, b = mid, out = left;
      // The right element goes first only when it is strictly less, so equal elements keep their
      // order and the sort is stable. The bounds are tested before each comparison, which is why a
      // contradictory callback can spoil the order but not the indexes.
      while (a < mid && b < end)
        scratch[out++] = less(values[b], values[a]) ? std::move(values[b++]) : std::move(values[a++]);
      while (a < mid) scratch[out++] = std::move(values[a++]);
      while (b < end) scratch[out++] = std::move(values[b++]);
    }
    // After a pass every element has been moved into scratch, so the swap makes the merged runs
    // current. What scratch then holds are moved-from leftovers, overwritten by the next pass.
    values.swap(scratch);
  }
}

}  // namespace

// Unpacks each message and hands it to the method that does the work. Indexes arrive as the sender
// wrote them, so -1 and values past the end do reach the methods called from here. Messages
// without a case go to DefWindowProcA.
LRESULT ListView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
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
      // The same message announces changes of the extended window style, with GWL_EXSTYLE in
      // wparam. Only the ordinary style holds the LVS_* bits that decide the view and the header.
      if (wparam == static_cast<WPARAM>(GWL_STYLE)) {
        ShowHeader();
        Relayout();
        Invalidate();
      }
      return 0;
    case WM_ERASEBKGND:
      // TRUE says the background is dealt with, so nothing is wiped before Paint draws.
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      text_height_ = FontHeight(font_);
      // A label's width depends on the font, so widths measured with the old one are dropped
      // before Relayout runs.
      for (const Item& item : items_) item.label_width = -1;
      if (header_) SendMessageA(header_, WM_SETFONT, wparam, lparam);
      Relayout();
      // The low word of lparam is the sender's redraw flag; with 0 the new font shows at the next
      // repaint.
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
      // Inside a dialog the arrow keys would otherwise move between controls and never arrive here
      // as WM_KEYDOWN.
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
      // lparam names the window that gains the capture. When it is not this one, the press can no
      // longer end in a click. ButtonUp's own ReleaseCapture also leads here, which is why
      // ButtonUp copies the flag beforehand.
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
      // The delta is a signed high word, 120 for a notch, and turning the wheel away gives a
      // positive value. A delta of 240 becomes -2 * 3 = -6 line steps, which is upwards.
      ScrollBy(SB_VERT, -static_cast<short>(HIWORD(wparam)) / 120 * 3 * LineStep(SB_VERT));
      return 0;
    case WM_NOTIFY:
      return HeaderNotify(reinterpret_cast<NMHDR*>(lparam), lparam);

    case LVM_GETBKCOLOR:
      return static_cast<LRESULT>(ColorOr(back_, COLOR_WINDOW));
    case LVM_SETBKCOLOR:
      back_ = static_cast<COLORREF>(lparam);
      Invalidate();
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(ColorOr(text_color_, COLOR_WINDOWTEXT));
    case LVM_SETTEXTCOLOR:
      text_color_ = static_cast<COLORREF>(lparam);
      Invalidate();
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return static_cast<LRESULT>(ColorOr(text_back_, COLOR_WINDOW));
    case LVM_SETTEXTBKCOLOR:
      text_back_ = static_cast<COLORREF>(lparam);
      Invalidate();
      return TRUE;
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(items_.size());
    case LVM_GETITEMA:
      return GetItem(reinterpret_cast<LVITEMA*>(lparam));
    case LVM_SETITEMA:
      return SetItem(reinterpret_cast<const LVITEMA*>(lparam));
    case LVM_INSERTITEMA:
      return InsertItem(reinterpret_cast<const LVITEMA*>(lparam));
    case LVM_DELETEITEM:
      return DeleteItem(static_cast<int>(wparam));
    case LVM_DELETEALLITEMS:
      return DeleteAllItems();
    case LVM_GETNEXTITEM:
      return NextItem(static_cast<int>(wparam), static_cast<UINT>(LOWORD(lparam)));
    case LVM_GETITEMRECT: {
      // The rectangle is input as well as output: its left field comes in holding the LVIR_* code
      // of the part wanted, and the answer then overwrites it.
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
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(static_cast<int>(wparam));
    case LVM_GETCOLUMNA:
      return GetColumn(static_cast<int>(wparam), reinterpret_cast<LVCOLUMNA*>(lparam));
    case LVM_SETCOLUMNA:
      return SetColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNA*>(lparam));
    case LVM_INSERTCOLUMNA:
      return InsertColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNA*>(lparam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(static_cast<int>(wparam));
    case LVM_GETCOLUMNWIDTH:
      return ColumnWidth(static_cast<int>(wparam));
    case LVM_SETCOLUMNWIDTH:
      // The width is a signed 16-bit value in the low word. Without the cast to short,
      // LVSCW_AUTOSIZE (-1) and LVSCW_AUTOSIZE_USEHEADER (-2) would arrive as 65535 and 65534.
      return SetColumnWidth(static_cast<int>(wparam), static_cast<int>(static_cast<short>(LOWORD(lparam))));
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(header_);
    case LVM_GETTOPINDEX:
      return TopIndex();
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage();
    case LVM_SETITEMSTATE:
      return SetItemState(static_cast<int>(wparam), reinterpret_cast<const LVITEMA*>(lparam));
    case LVM_GETITEMSTATE: {
      const int index = static_cast<int>(wparam);
      return Valid(index) ? static_cast<LRESULT>(items_[static_cast<size_t>(index)].state & static_cast<UINT>(lparam))
                          : 0;
    }
    case LVM_GETITEMTEXTA:
      return GetItemText(static_cast<int>(wparam), reinterpret_cast<LVITEMA*>(lparam));
    case LVM_SETITEMTEXTA:
      return SetItemText(static_cast<int>(wparam), reinterpret_cast<const LVITEMA*>(lparam));
    case LVM_SORTITEMS:
      return SortItems(reinterpret_cast<PFNLVCOMPARE>(lparam), static_cast<LPARAM>(wparam));
    case LVM_GETSELECTEDCOUNT: {
      LRESULT n = 0;
      for (const Item& item : items_) n += (item.state & LVIS_SELECTED) != 0;
      return n;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD previous = extended_;
      // wparam selects the bits to change, and 0 selects all of them. With 0x21 set, wparam 0x20
      // and lparam 0 leave 0x01, while wparam 0 and lparam 0 clear everything.
      const DWORD mask = wparam ? static_cast<DWORD>(wparam) : ~DWORD{0};
      extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lparam) & mask);
      Invalidate();
      return static_cast<LRESULT>(previous);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(extended_);
    case LVM_GETSELECTIONMARK:
      return mark_;
    case LVM_SETSELECTIONMARK: {
      const int previous = mark_;
      const int mark = static_cast<int>(lparam);
      // An index without an item clears the mark, so mark_ is either -1 or an item that exists at
      // this moment.
      mark_ = Valid(mark) ? mark : -1;
      return previous;
    }
    default:
      return DefWindowProcA(window(), message, wparam, lparam);
  }
}

// Runs for WM_CREATE, where returning -1 makes the creation of the whole window fail. A list view
// therefore does not come up without its header control.
LRESULT ListView::Create() {
  text_height_ = FontHeight(font_);
  icon_ = LoadIconA(nullptr, IDI_APPLICATION);
  // WS_VISIBLE is left out on purpose: the header exists in every view, and ShowHeader decides
  // whether it is seen. LVS_NOSORTHEADER is read here, at creation, to choose whether the titles
  // act as buttons.
  const DWORD headerStyle = WS_CHILD | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  header_ = CreateWindowExA(0, WC_HEADERA, nullptr, headerStyle, 0, 0, 0, 0, window(),
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), nullptr, nullptr);
  if (!header_) return -1;
  ShowHeader();
  Relayout();
  return 0;
}

void ListView::ShowHeader() {
  if (!header_) return;
  const bool shown = HeaderShown();
  if ((IsWindowVisible(header_) != FALSE) != shown) ShowWindow(header_, shown ? SW_SHOWNA : SW_HIDE);
}

// The mask picks the fields to fill. Text and image are answered for any sub-item, the image being
// the item's own, but value and state belong to the item as a whole and are filled in only for
// sub-item 0. The state is cut down to the bits in stateMask.
LRESULT ListView::GetItem(LVITEMA* out) const {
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

// Text, image and value are stored at once; the state goes last, through ChangeState, because the
// parent may refuse it. After a refusal the answer is FALSE although the other fields have already
// changed.
LRESULT ListView::SetItem(const LVITEMA* in) {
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
    // Bits outside stateMask keep their old value. With focused and selected set (3), a mask of
    // LVIS_SELECTED (2) and a new state of 0 give 1: still focused, no longer selected.
    return ChangeState(index, (item.state & ~in->stateMask) | (in->state & in->stateMask)) ? TRUE : FALSE;
  }
  return TRUE;
}

// Returns -1 when the style asks for no sorting, otherwise the index before the first item that
// must follow the text. Equal texts are passed over, so a new item lands behind its equals.
// Inserting "b" into "a", "b", "c" in ascending order gives 2. The scan relies on the items
// already being in order.
int ListView::SortedPosition(const std::string& text) const {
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

LRESULT ListView::InsertItem(const LVITEMA* in) {
  // Only whole items can be inserted; sub-item texts are added later through SetItem or
  // SetItemText.
  if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
  Item item;
  if (in->mask & LVIF_TEXT) item.text = TextFrom(in->pszText);
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_PARAM) item.param = in->lParam;
  if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask;
  const int sorted = SortedPosition(item.text);
  // A sorting style overrides the index asked for. Without one, an index past the end means
  // append: 99 in a list of three becomes 3.
  const int index = sorted >= 0 ? sorted : std::min(in->iItem, Count());
  // One focused item at most, and one selected in a single-selection list.
  for (Item& other : items_) {
    // These bits are cleared directly, without LVN_ITEMCHANGING or LVN_ITEMCHANGED for the items
    // that lose them, so the parent cannot refuse here as it can in ChangeState.
    if (item.state & LVIS_FOCUSED) other.state &= ~static_cast<UINT>(LVIS_FOCUSED);
    if ((item.state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) other.state &= ~static_cast<UINT>(LVIS_SELECTED);
  }
  items_.insert(items_.begin() + index, std::move(item));
  // The mark stays with its item, not with its number: a mark of 2 becomes 3 after an insertion at
  // 1. An unset mark of -1 is below every index and stays as it is.
  if (mark_ >= index) ++mark_;
  Changed();
  NMLISTVIEW info{};
  info.iItem = index;
  info.lParam = items_[static_cast<size_t>(index)].param;
  // Sent last, when the item is in place, so that the parent can already query it from its
  // handler.
  Notify(LVN_INSERTITEM, &info.hdr);
  return index;
}

// Call it after one item has been erased, with the index it had. References to that item become -1
// and higher ones move down: a mark of 4 becomes 3 when item 2 goes.
void ListView::Removed(int index) {
  if (mark_ == index) mark_ = -1;
  else if (mark_ > index) --mark_;
  if (pressed_item_ == index) pressed_item_ = -1;
  else if (pressed_item_ > index) --pressed_item_;
}

LRESULT ListView::DeleteItem(int index) {
  if (!Valid(index)) return FALSE;
  NMLISTVIEW info{};
  info.iItem = index;
  info.iSubItem = 0;
  info.lParam = items_[static_cast<size_t>(index)].param;
  // The parent is told while the item still exists, so it can read it and release what lParam
  // refers to.
  Notify(LVN_DELETEITEM, &info.hdr);
  // The handler may have destroyed the window or deleted items itself, so both are checked again
  // before the erase.
  if (!Alive() || !Valid(index)) return FALSE;
  items_.erase(items_.begin() + index);
  Removed(index);
  Changed();
  return TRUE;
}

// LVN_DELETEALLITEMS first; unless the parent answers TRUE, an LVN_DELETEITEM for
// each item follows.
LRESULT ListView::DeleteAllItems() {
  NMLISTVIEW all{};
  all.iItem = -1;
  const bool quiet = Notify(LVN_DELETEALLITEMS, &all.hdr) != 0;
  if (!Alive()) return FALSE;
  if (!quiet) {
    // Count() is read again each round because a handler may change the list. The items stay in
    // place until all have been announced, so each index reported is still the item's own.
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

LRESULT ListView::GetItemText(int index, LVITEMA* out) const {
  if (!out) return 0;
  if (!Valid(index) || out->iSubItem < 0) {
    // Even a bad index gets an answer in the buffer, an empty text, so the caller does not go on
    // to read what was there before.
    CopyText({}, out->pszText, out->cchTextMax);
    return 0;
  }
  return CopyText(items_[static_cast<size_t>(index)].Text(out->iSubItem), out->pszText, out->cchTextMax);
}

LRESULT ListView::SetItemText(int index, const LVITEMA* in) {
  if (!in || !Valid(index) || in->iSubItem < 0) return FALSE;
  items_[static_cast<size_t>(index)].SetText(in->iSubItem, TextFrom(in->pszText));
  Changed();
  return TRUE;
}

LRESULT ListView::SortItems(PFNLVCOMPARE compare, LPARAM sort) {
  if (!compare) return FALSE;
  // The callback sees the items' values; the order moves the whole items.
  std::vector<Item> sorted = items_;
  // Sorting a copy keeps items_ complete and in its old order while the callback runs, so a
  // callback that queries the list does not meet half-moved items. Focus and selection are part of
  // each item's state and travel with it.
  MergeSort(sorted, [&](const Item& a, const Item& b) { return compare(a.param, b.param, sort) < 0; });
  if (!Alive()) return FALSE;
  items_ = std::move(sorted);
  // The mark is an index, and after the reordering that index would name some other item.
  mark_ = -1;
  Changed();
  return TRUE;
}

// Gives an item a new state, with LVN_ITEMCHANGING (a non-zero answer keeps the
// old state) and LVN_ITEMCHANGED. Keeps the focus on one item and, in a
// single-selection list, the selection as well. False when refused.
bool ListView::ChangeState(int index, UINT state) {
  if (!Valid(index)) return false;
  const UINT old = items_[static_cast<size_t>(index)].state;
  // An unchanged state counts as success and sends no notifications.
  if (state == old) return true;
  NMLISTVIEW info{};
  info.iItem = index;
  info.uNewState = state;
  info.uOldState = old;
  info.uChanged = LVIF_STATE;
  info.lParam = items_[static_cast<size_t>(index)].param;
  // The parent's handler can destroy the window or shrink the list, so a zero answer alone is not
  // enough to go on. For the same reason the items are looked up by index each time here; a
  // reference kept across Notify could dangle.
  if (Notify(LVN_ITEMCHANGING, &info.hdr) || !Alive() || !Valid(index)) return false;
  // Only newly set bits touch other items. Going from 1 (focused) to 3 (focused and selected)
  // gains 2, so the focus loop is skipped and only the selection rule is considered.
  const UINT gained = state & ~old;
  if (gained & LVIS_FOCUSED) {
    for (int i = 0; i < Count(); ++i) {
      if (i != index && (items_[static_cast<size_t>(i)].state & LVIS_FOCUSED)) {
        // The previous holder gives up the bit through this same method, so its loss is announced
        // too. That inner call only removes a bit and gains none, so it does not recurse further.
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
  // The first notification handed the parent a pointer to this structure, so it is filled afresh
  // in case the handler wrote to it.
  info = NMLISTVIEW{};
  info.iItem = index;
  info.uNewState = state;
  info.uOldState = old;
  info.uChanged = LVIF_STATE;
  info.lParam = items_[static_cast<size_t>(index)].param;
  Notify(LVN_ITEMCHANGED, &info.hdr);
  return Alive();
}

LRESULT ListView::SetItemState(int index, const LVITEMA* in) {
  if (!in) return FALSE;
  auto apply = [&](int i) {
    const UINT old = items_[static_cast<size_t>(i)].state;
    return ChangeState(i, (old & ~in->stateMask) | (in->state & in->stateMask));
  };
  if (index == -1) {
    bool ok = true;
    // apply(i) stands before ok so that it runs even after an earlier refusal. One refused item
    // makes the answer FALSE but does not stop the others from changing.
    for (int i = 0; i < Count() && Alive(); ++i) ok = apply(i) && ok;
    return ok ? TRUE : FALSE;
  }
  if (!Valid(index)) return FALSE;
  return apply(index) ? TRUE : FALSE;
}

// Selects exactly the items from `first` to `last` (in index order) and focuses
// `focus`. Items leave the selection before others join it, so a single-selection
// list never holds two.
void ListView::SelectRange(int first, int last, int focus) {
  if (first > last) std::swap(first, last);
  for (int i = 0; i < Count() && Alive(); ++i) {
    const UINT old = items_[static_cast<size_t>(i)].state;
    if ((i < first || i > last) && (old & LVIS_SELECTED)) ChangeState(i, old & ~static_cast<UINT>(LVIS_SELECTED));
  }
  if (Alive() && Valid(focus)) {
    // Both bits are set in one step, so the parent gets a single pair of notifications for the
    // focused item. The loop below skips that item for this reason.
    ChangeState(focus, items_[static_cast<size_t>(focus)].state | LVIS_SELECTED | LVIS_FOCUSED);
  }
  for (int i = first; i <= last && Alive(); ++i) {
    if (i != focus && Valid(i)) ChangeState(i, items_[static_cast<size_t>(i)].state | LVIS_SELECTED);
  }
}

// Takes away the selection only; the focused item keeps its focus, so the keyboard still has a
// place to start from.
void ListView::DeselectAll() {
  for (int i = 0; i < Count() && Alive(); ++i) {
    const UINT old = items_[static_cast<size_t>(i)].state;
    if (old & LVIS_SELECTED) ChangeState(i, old & ~static_cast<UINT>(LVIS_SELECTED));
  }
}

int ListView::Focused() const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
  }
  return -1;
}

// The nearest item in a direction, by the items' places on the screen.
int ListView::Neighbour(int from, UINT direction) const {
  if (!Valid(from)) return -1;
  if (Report()) {
    // Rows of the report view follow index order, so the neighbours are simply one less and one
    // more. There is nothing to the left or right of a row.
    if (direction == LVNI_ABOVE) return from > 0 ? from - 1 : -1;
    if (direction == LVNI_BELOW) return from + 1 < Count() ? from + 1 : -1;
    return -1;
  }
  const RECT a = Bounds(from);
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < Count(); ++i) {
    if (i == from) continue;
    const RECT b = Bounds(i);
    long along = 0, across = 0;
    switch (direction) {
      case LVNI_ABOVE:
        along = a.top - b.top;
        across = std::abs(a.left - b.left);
        break;
      case LVNI_BELOW:
        along = b.top - a.top;
        across = std::abs(a.left - b.left);
        break;
      case LVNI_TOLEFT:
        along = a.left - b.left;
        across = std::abs(a.top - b.top);
        break;
      case LVNI_TORIGHT:
        along = b.left - a.left;
        across = std::abs(a.top - b.top);
        break;
      default:
        return -1;
    }
    // Only items strictly further in the wanted direction count. This also guarantees that
    // repeated steps, as in NextItem, come to an end.
    if (along <= 0) continue;
    // Sideways offset weighs four times as much as distance along the direction, which keeps the
    // movement in its row or column. Going right, an item 80 pixels away in the same row costs 80,
    // while one only 20 away but 30 lower costs 20 + 4 * 30 = 140 and loses.
    const long distance = along + 4 * across;
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

LRESULT ListView::NextItem(int start, UINT flags) const {
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  // An item must have all the wanted bits, not just one of them. With no state bits asked for,
  // every item matches.
  auto matches = [&](int i) { return (items_[static_cast<size_t>(i)].state & wanted) == wanted; };
  if (direction) {
    int i = start;
    // With a direction the search walks from neighbour to neighbour until one matches. It needs a
    // valid start: from -1, Neighbour finds nothing and the answer is -1.
    while ((i = Neighbour(i, direction)) >= 0) {
      if (matches(i)) return i;
    }
    return -1;
  }
  // The start itself is excluded, so -1 begins at item 0 and a caller can pass each answer back in
  // to enumerate the matches.
  for (int i = std::max(start + 1, 0); i < Count(); ++i) {
    if (matches(i)) return i;
  }
  return -1;
}

// Copies one entry of columns_ to the header, so columns_ must already be up to date. While the
// message runs, syncing_header_ tells HeaderNotify that the notifications are echoes of our own
// change: they neither alter the widths nor reach the parent.
void ListView::SyncHeaderItem(int column, bool insert) {
  if (!header_) return;
  const Column& c = columns_[static_cast<size_t>(column)];
  HDITEMA item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  item.cxy = c.width;
  item.pszText = const_cast<LPSTR>(c.text.c_str());
  item.fmt = HDF_STRING | ((c.format & LVCFMT_RIGHT) ? HDF_RIGHT : (c.format & LVCFMT_CENTER) ? HDF_CENTER : HDF_LEFT);
  syncing_header_ = true;
  SendMessageA(header_, insert ? HDM_INSERTITEMA : HDM_SETITEMA, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&item));
  syncing_header_ = false;
}

LRESULT ListView::InsertColumn(int index, const LVCOLUMNA* in) {
  if (!in || index < 0) return -1;
  // An index past the end appends, and the index really used is what the caller gets back.
  index = std::min(index, static_cast<int>(columns_.size()));
  Column c;
  if (in->mask & LVCF_FMT) c.format = in->fmt;
  if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
  if (in->mask & LVCF_TEXT) c.text = TextFrom(in->pszText);
  // Without LVCF_SUBITEM the column shows the sub-item numbered like its position at insertion.
  // The number is stored, so a column put in front of it later moves the column but not the
  // sub-item it shows.
  c.subitem = (in->mask & LVCF_SUBITEM) ? std::max(0, in->iSubItem) : index;
  columns_.insert(columns_.begin() + index, std::move(c));
  SyncHeaderItem(index, true);
  Changed();
  return index;
}

LRESULT ListView::GetColumn(int index, LVCOLUMNA* out) const {
  if (!out || index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
  const Column& c = columns_[static_cast<size_t>(index)];
  if (out->mask & LVCF_FMT) out->fmt = c.format;
  if (out->mask & LVCF_WIDTH) out->cx = c.width;
  if (out->mask & LVCF_TEXT) CopyText(c.text, out->pszText, out->cchTextMax);
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subitem;
  return TRUE;
}

LRESULT ListView::SetColumn(int index, const LVCOLUMNA* in) {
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

LRESULT ListView::DeleteColumn(int index) {
  if (index < 0 || index >= static_cast<int>(columns_.size())) return FALSE;
  // Only the column goes. The items keep their sub-item texts, and the other columns keep their
  // sub-item numbers.
  columns_.erase(columns_.begin() + index);
  if (header_) {
    syncing_header_ = true;
    SendMessageA(header_, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
    syncing_header_ = false;
  }
  Changed();
  return TRUE;
}

LRESULT ListView::ColumnWidth(int index) const {
  if (Report()) {
    return index >= 0 && index < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(index)].width : 0;
  }
  return View() == LVS_LIST ? CellWidth() : 0;
}

LRESULT ListView::SetColumnWidth(int index, int width) {
  if (View() == LVS_LIST) {
    // All cells of the list view share one width, addressed as column 0. Negative values are
    // refused, so the two autosize codes work only in the report view.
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
        // The room left is the client width less the other columns. In a client 300 wide with
        // columns of 80, 100 and 50, the last one gets 300 - (230 - 50) = 120, unless its texts or
        // title need more.
        const int rest = static_cast<int>(Client().right) - (ColumnsWidth() - c.width);
        widest = std::max(widest, rest);
      }
    }
    width = widest;
  }
  // The autosize codes were replaced by real widths above; a negative value that gets this far
  // becomes 0.
  c.width = std::max(0, width);
  SyncHeaderItem(index, false);
  Changed();
  return TRUE;
}

// Notifications of the header: widths follow the header, column clicks become
// LVN_COLUMNCLICK, and every notification goes on to our parent.
LRESULT ListView::HeaderNotify(NMHDR* header, LPARAM lparam) {
  if (!header || header->hwndFrom != header_ || !header_) return 0;
  const UINT code = header->code;
  // A width the user changed in the header is copied into columns_. Nothing is sent back, since
  // the header already has it.
  if (code == HDN_ITEMCHANGEDA && !syncing_header_) {
    const auto* info = reinterpret_cast<NMHEADERA*>(header);
    if (info->pitem && (info->pitem->mask & HDI_WIDTH) && info->iItem >= 0 &&
        info->iItem < static_cast<int>(columns_.size())) {
      columns_[static_cast<size_t>(info->iItem)].width = std::max(0, info->pitem->cxy);
      Changed();
    }
  }
  // Plain clicks on the header stop here; the parent learns of a column click from HDN_ITEMCLICKA
  // and LVN_COLUMNCLICK.
  if (code == NM_CLICK || code == NM_RCLICK) return 0;
  const HWND parent = GetParent(window());
  LRESULT answer = 0;
  if (parent && !syncing_header_) answer = SendMessageA(parent, WM_NOTIFY, header->idFrom, lparam);
  // The forwarded notification may have led the parent to destroy the list view, so Alive() is
  // asked before a second one is sent.
  if (code == HDN_ITEMCLICKA && Alive()) {
    NMLISTVIEW info{};
    info.iItem = -1;
    // This is the column's index in the header, not the sub-item number stored in the column; the
    // two can differ.
    info.iSubItem = reinterpret_cast<NMHEADERA*>(header)->iItem;
    Notify(LVN_COLUMNCLICK, &info.hdr);
  }
  return answer;
}

UINT ListView::KeyFlags() const {
  UINT flags = 0;
  if (KeyDown(VK_MENU)) flags |= LVKF_ALT;
  if (KeyDown(VK_CONTROL)) flags |= LVKF_CONTROL;
  if (KeyDown(VK_SHIFT)) flags |= LVKF_SHIFT;
  return flags;
}

void ListView::ClickSelect(int hit, WPARAM keys, bool right) {
  const bool multi = !(Style() & LVS_SINGLESEL);
  if (hit < 0) {
    // A click on empty space clears the selection, except with the right button or, in a
    // multiple-selection list, with Ctrl or Shift held, where the user is still building a
    // selection.
    if (!right && !(multi && (keys & (MK_CONTROL | MK_SHIFT)))) DeselectAll();
    return;
  }
  if (right) {
    // A right click on an already selected item leaves the selection alone, so that a context menu
    // can apply to all selected items.
    if (!(items_[static_cast<size_t>(hit)].state & LVIS_SELECTED)) SelectRange(hit, hit, hit);
    return;
  }
  if (multi && (keys & MK_SHIFT) && Valid(mark_)) {
    // The mark is not moved, so further Shift clicks span from the same item. With the mark at 3,
    // Shift on 6 selects 3 to 6, and Shift on 1 then selects 1 to 3.
    SelectRange(mark_, hit, hit);
  } else if (multi && (keys & MK_CONTROL)) {
    ChangeState(hit, items_[static_cast<size_t>(hit)].state ^ LVIS_SELECTED);
    // Toggling and focusing are two separate changes, so the state is read anew after the first
    // one's handlers have run.
    if (Alive() && Valid(hit)) ChangeState(hit, items_[static_cast<size_t>(hit)].state | LVIS_FOCUSED);
    mark_ = hit;
  } else {
    SelectRange(hit, hit, hit);
    mark_ = hit;
  }
}

void ListView::ActivateNotify(UINT code, POINT p, int hit, int subitem) {
  NMITEMACTIVATE info{};
  info.iItem = hit;
  info.iSubItem = hit >= 0 ? subitem : 0;
  info.ptAction = p;
  info.uKeyFlags = KeyFlags();
  // The item may have been deleted between press and release, so the index is checked before its
  // value is read.
  if (Valid(hit)) info.lParam = items_[static_cast<size_t>(hit)].param;
  Notify(code, &info.hdr);
}

void ListView::ButtonDown(UINT message, POINT p, WPARAM keys) {
  if (!HasFocus()) {
    // Moving the focus sends messages and notifications whose handlers may destroy this window.
    // The hit test comes afterwards, so it sees the list as those handlers left it.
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
  // The press is remembered because the click is reported at the release, with the item and point
  // of the press, wherever the mouse has gone since. The capture makes sure that the release
  // arrives even outside the window.
  pending_click_ = true;
  pressed_item_ = hit;
  pressed_subitem_ = subitem;
  press_point_ = p;
  SetCapture(window());
}

void ListView::ButtonUp(UINT code) {
  // The flag is copied and cleared first, because ReleaseCapture sends WM_CAPTURECHANGED, which
  // clears it as well. A release without a remembered press reports nothing.
  const bool pending = pending_click_;
  pending_click_ = false;
  if (GetCapture() == window()) ReleaseCapture();
  if (pending) ActivateNotify(code, press_point_, pressed_item_, pressed_subitem_);
}

// Works out a target item, then applies Shift and Ctrl to it much as a mouse click would. Without
// a focused item the arrow keys go to item 0. A target of -1, from a missing neighbour or an empty
// list, leaves everything as it is.
void ListView::OnKey(UINT vk) {
  const int focus = Focused();
  int target = -1;
  switch (vk) {
    case VK_UP:
      target = Valid(focus) ? Neighbour(focus, LVNI_ABOVE) : 0;
      break;
    case VK_DOWN:
      target = Valid(focus) ? Neighbour(focus, LVNI_BELOW) : 0;
      break;
    case VK_LEFT:
      target = Valid(focus) ? Neighbour(focus, LVNI_TOLEFT) : 0;
      break;
    case VK_RIGHT:
      target = Valid(focus) ? Neighbour(focus, LVNI_TORIGHT) : 0;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count() - 1;
      break;
    case VK_PRIOR:
      // A page is one item less than fits, so one stays in view for orientation: with 10 per page,
      // item 20 leads to 11. The inner max keeps the key moving by at least one item in a very
      // small window.
      target = std::max(0, (Valid(focus) ? focus : 0) - std::max(1, CountPerPage() - 1));
      break;
    case VK_NEXT:
      target = std::min(Count() - 1, (Valid(focus) ? focus : 0) + std::max(1, CountPerPage() - 1));
      break;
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
    // Ctrl moves the focus alone; selection and mark stay, and Ctrl with Space can then toggle the
    // item reached.
    ChangeState(target, items_[static_cast<size_t>(target)].state | LVIS_FOCUSED);
  } else {
    SelectRange(target, target, target);
    mark_ = target;
  }
  if (Alive()) EnsureVisible(target);
}

}  // namespace comctl::listview

namespace comctl {

// The header class comes first because Create makes a header child and fails without it.
// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to be sent at all, and with it NM_DBLCLK.
bool RegisterListViewClass() {
  return RegisterHeaderClass() &&
         RegisterControlClass(WC_LISTVIEWA, ControlProc<listview::ListView>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
