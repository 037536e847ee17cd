// The header control ("SysHeader32"): a row of column titles drawn as raised
// buttons, left to right from x = 0. With HDS_BUTTONS an item presses like a button
// and a click on it sends HDN_ITEMCLICKA. Dragging a divider (the right edge of an
// item) resizes the item while the mouse moves, announcing it with HDN_BEGINTRACKA,
// HDN_TRACKA and HDN_ENDTRACKA around HDN_ITEMCHANGINGA and HDN_ITEMCHANGEDA; the new
// width shows at once, as with HDS_FULLDRAG.
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

// Keeps a list of column items and draws them edge to edge, finding positions by adding up widths
// from the left. A mouse press is hit-tested and starts one of two gestures: tracking a divider,
// or pressing a button. Both take the mouse capture and end on release, when the capture is lost,
// or when a deletion makes their index stale. Widths dragged with the mouse go through SetItem,
// the same path a program's change takes, so the parent can refuse either. Parents may delete
// items or the whole window while being notified, so indexes and Alive are checked again after
// such calls.
constexpr int kTextInset = 6;    // from an item's edges to its text
constexpr int kDividerSlop = 3;  // a divider answers this far to either side
constexpr int kPadding = 6;      // the item height beyond the text height

// One column. A width of 0 hides it but leaves its divider to drag. The header draws the bitmap
// and does not delete it, so the bitmap has to live as long as the item uses it.
struct HeaderItem {
  int width = 0;
  std::string text;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  HBITMAP bitmap = nullptr;
};

// pressed_ and tracking_ hold the item of the running gesture, or -1. ButtonDown sets them,
// MouseMove follows them, and ButtonUp, EndTracking or CancelMouse clears them.
class Header final : public Control {
 public:
  explicit Header(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    // The shared handler sees each message first; the switch gets what it does not answer.
    if (LRESULT answer; HandleFontAndPaint(*this, message, wparam, lparam, &answer)) return answer;
    switch (message) {
      case WM_CREATE:
        text_height_ = FontHeight(font_);
        return 0;
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_MOUSEMOVE:
        MouseMove(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP:
        ButtonUp(PointFrom(lparam));
        return 0;
      case WM_LBUTTONDBLCLK:
        DoubleClick(PointFrom(lparam));
        return 0;
      case WM_RBUTTONUP:
        Notify(NM_RCLICK);
        return 0;
      case WM_CAPTURECHANGED:
        // lparam is the window that gets the capture. Losing it to another window or to none ends
        // the gesture, since the button release may never arrive here.
        if (reinterpret_cast<HWND>(lparam) != window()) CancelMouse();
        return 0;
      case WM_SETCURSOR:
        if (OverDivider()) {
          SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
          return TRUE;
        }
        return DefWindowProcA(window(), message, wparam, lparam);
      case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(items_.size());
      case HDM_INSERTITEMA:
        return Insert(static_cast<int>(wparam), reinterpret_cast<const HDITEMA*>(lparam));
      case HDM_DELETEITEM:
        return Delete(static_cast<int>(wparam));
      case HDM_GETITEMA:
        return GetItem(static_cast<int>(wparam), reinterpret_cast<HDITEMA*>(lparam));
      case HDM_SETITEMA:
        return SetItem(static_cast<int>(wparam), reinterpret_cast<const HDITEMA*>(lparam));
      case HDM_LAYOUT:
        return Layout(reinterpret_cast<HDLAYOUT*>(lparam));
      case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lparam);
        if (!info) return -1;
        info->iItem = HitTest(info->pt, &info->flags);
        return info->iItem;
      }
      case HDM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        if (!out || !Valid(static_cast<int>(wparam))) return FALSE;
        *out = ItemRect(static_cast<int>(wparam));
        return TRUE;
      }
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  template <typename State>
  friend bool comctl::HandleFontAndPaint(State&, UINT, WPARAM, LPARAM, LRESULT*);

  // Nothing to work out again: item boxes come from the stored widths, not from the font.
  void FontChanged() {}

  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
  int Height() const { return text_height_ + kPadding; }

  RECT ItemRect(int index) const {
    // Requires a valid index. With widths 50, 0 and 80, item 2 spans 50 to 130 and item 1 is the
    // empty box at 50.
    int left = 0;
    for (int i = 0; i < index; ++i) left += items_[static_cast<size_t>(i)].width;
    return RECT{left, 0, left + items_[static_cast<size_t>(index)].width, Client().bottom};
  }

  static void Apply(HeaderItem& item, const HDITEMA& in) {
    // Fields whose mask bit is missing keep their value, or the defaults for a new item. A
    // negative width becomes 0, so edges never run backwards.
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if (in.mask & HDI_TEXT) item.text = TextFrom(in.pszText);
    if (in.mask & HDI_FORMAT) item.format = in.fmt;
    if (in.mask & HDI_LPARAM) item.param = in.lParam;
    if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
  }

  LRESULT Insert(int index, const HDITEMA* in) {
    if (!in || index < 0) return -1;
    HeaderItem item;
    Apply(item, *in);
    // An index past the end appends, and the position really used is returned. A negative index
    // has already failed with -1.
    index = std::min(index, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, std::move(item));
    Invalidate();
    return index;
  }

  LRESULT Delete(int index) {
    if (!Valid(index)) return FALSE;
    items_.erase(items_.begin() + index);
    // Items after the deleted one have moved down by one, so a gesture on it or on any later item
    // would continue on the wrong column. Gestures on earlier items go on.
    if (pressed_ >= index || tracking_ >= index) CancelMouse();
    Invalidate();
    return TRUE;
  }

  LRESULT GetItem(int index, HDITEMA* out) const {
    if (!out || !Valid(index)) return FALSE;
    const HeaderItem& item = items_[static_cast<size_t>(index)];
    if (out->mask & HDI_WIDTH) out->cxy = item.width;
    // Text is copied into the caller's own buffer, limited by cchTextMax; pszText itself is not
    // replaced.
    if (out->mask & HDI_TEXT) CopyText(item.text, out->pszText, out->cchTextMax);
    if (out->mask & HDI_FORMAT) out->fmt = item.format;
    if (out->mask & HDI_LPARAM) out->lParam = item.param;
    if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
    return TRUE;
  }

  // Changes an item after asking the parent (HDN_ITEMCHANGINGA; a non-zero answer
  // keeps the item as it is) and tells it afterwards (HDN_ITEMCHANGEDA).
  LRESULT SetItem(int index, const HDITEMA* in) {
    if (!in || !Valid(index)) return FALSE;
    // The parent is shown a copy, so fields it changes there alter neither the caller's structure
    // nor what is applied below.
    HDITEMA request = *in;
    NMHEADERA changing{};
    changing.iItem = index;
    changing.pitem = &request;
    // The handler may refuse, destroy the header or delete items, so the index is checked again
    // before it is used.
    if (Notify(HDN_ITEMCHANGINGA, &changing.hdr) || !Alive() || !Valid(index)) return FALSE;
    Apply(items_[static_cast<size_t>(index)], *in);
    // The whole header is repainted, because a new width moves all the items after this one.
    Invalidate();
    NMHEADERA changed{};
    changed.iItem = index;
    changed.pitem = &request;
    Notify(HDN_ITEMCHANGEDA, &changed.hdr);
    return TRUE;
  }

  LRESULT Layout(HDLAYOUT* layout) const {
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT& area = *layout->prc;
    WINDOWPOS& pos = *layout->pwpos;
    // Places the header as a strip on top of the caller's area and moves the area's top below it.
    // With a text height of 13 the strip is 13 + 6 = 19 high, so an area from 0 then starts at 19.
    // The window is not moved here; the caller gets the position to apply.
    const int height = Height();
    pos.hwnd = window();
    pos.hwndInsertAfter = nullptr;
    pos.x = area.left;
    pos.y = area.top;
    pos.cx = area.right - area.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    area.top += height;
    return TRUE;
  }

  // Tells what lies at p: the item index or -1, with the kind of place in flags, which may be
  // null. Right and bottom edges belong to the outside.
  int HitTest(POINT p, UINT* flags) const {
    const RECT client = Client();
    int hit = -1;
    // Outside the client area the flags say on which sides, two of them at a corner.
    UINT f = 0;
    if (p.y < client.top) f |= HHT_ABOVE;
    else if (p.y >= client.bottom) f |= HHT_BELOW;
    if (p.x < 0) f |= HHT_TOLEFT;
    else if (p.x >= client.right) f |= HHT_TORIGHT;
    if (f == 0) {
      // Dividers are tried before items because they reach into them: with an edge at 100, x from
      // 97 to 102 is the divider and not either item's body.
      const int divider = DividerAt(p.x);
      if (divider >= 0) {
        hit = divider;
        // The divider of a zero-width item opens it when dragged.
        f = items_[static_cast<size_t>(divider)].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
      } else {
        int left = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
          const int right = left + items_[i].width;
          if (p.x >= left && p.x < right) {
            hit = static_cast<int>(i);
            f = HHT_ONHEADER;
            break;
          }
          left = right;
        }
        // Inside the client area but past the last item and its divider.
        if (hit < 0) f = HHT_NOWHERE;
      }
    }
    if (flags) *flags = f;
    return hit;
  }

  // The item whose right edge lies within reach of x; of several (zero-width items
  // share an edge) the last, so dragging opens a hidden column.
  int DividerAt(int x) const {
    // With widths 100 and 0 both edges lie at 100, and the loop goes on after the first match, so
    // item 1 is the answer.
    int found = -1;
    int right = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      right += items_[i].width;
      if (x >= right - kDividerSlop && x < right + kDividerSlop) found = static_cast<int>(i);
    }
    return found;
  }

  bool OverDivider() const {
    POINT p{};
    if (!GetCursorPos(&p) || !ScreenToClient(window(), &p)) return false;
    // While a divider is dragged the sizing cursor stays, even if the pointer leaves the edge, as
    // it does once the width has reached 0.
    if (tracking_ >= 0) return true;
    UINT flags = 0;
    HitTest(p, &flags);
    return flags == HHT_ONDIVIDER || flags == HHT_ONDIVOPEN;
  }

  // Sends an item notification and returns the parent's answer. With the default width of -1 pitem
  // stays null; otherwise it points to a local item, which lasts for the call alone.
  LRESULT NotifyItem(UINT code, int index, int width = -1) {
    HDITEMA item{};
    NMHEADERA header{};
    header.iItem = index;
    header.iButton = 0;
    if (width >= 0) {
      item.mask = HDI_WIDTH;
      item.cxy = width;
      header.pitem = &item;
    }
    return Notify(code, &header.hdr);
  }

  void ButtonDown(POINT p) {
    UINT flags = 0;
    const int hit = HitTest(p, &flags);
    if (hit < 0) return;
    if (flags == HHT_ONDIVIDER || flags == HHT_ONDIVOPEN) {
      // A non-zero answer forbids the drag. The handler may also have deleted the item, so nothing
      // is stored until that has been checked.
      if (NotifyItem(HDN_BEGINTRACKA, hit, items_[static_cast<size_t>(hit)].width) || !Alive() || !Valid(hit)) return;
      tracking_ = hit;
      track_origin_ = p.x;
      // Read after the notification, in case the handler changed the width.
      track_width_ = items_[static_cast<size_t>(hit)].width;
      SetCapture(window());
    } else if (Style() & HDS_BUTTONS) {
      pressed_ = hit;
      press_inside_ = true;
      // Taking the capture tells the window that had it, which may destroy us.
      SetCapture(window());
      if (Alive()) InvalidateItem(hit);
    }
  }

  void MouseMove(POINT p) {
    if (tracking_ >= 0) {
      const int index = tracking_;
      // Measured from the start of the drag, not from the last move, so going too far left is not
      // added up. From x = 100 and width 100, x = 130 gives 130, x = -50 gives 0, and back at 100
      // the width is 100 again.
      const int width = std::max(0, track_width_ + static_cast<int>(p.x) - track_origin_);
      if (width == items_[static_cast<size_t>(index)].width) return;
      if (NotifyItem(HDN_TRACKA, index, width)) {
        // A non-zero answer to HDN_TRACKA ends the drag at the width reached so far.
        if (Alive()) EndTracking();
        return;
      }
      // The handler may have deleted the item, and then CancelMouse has already reset tracking_.
      if (!Alive() || tracking_ != index) return;
      HDITEMA change{};
      change.mask = HDI_WIDTH;
      change.cxy = width;
      // The parent can still refuse the width here; the item then stays as it is and the drag goes
      // on.
      SetItem(index, &change);
    } else if (pressed_ >= 0) {
      const bool inside = Contains(ItemRect(pressed_), p);
      if (inside != press_inside_) {
        // The button rises when the pointer leaves it and sinks again on return. The capture keeps
        // the moves coming from outside the window.
        press_inside_ = inside;
        InvalidateItem(pressed_);
      }
    }
  }

  void EndTracking() {
    // The index is copied and tracking_ cleared before the capture is released, because the
    // release sends WM_CAPTURECHANGED, which runs CancelMouse. The parent is told last, with the
    // width the item really has.
    const int index = tracking_;
    tracking_ = -1;
    if (GetCapture() == window()) ReleaseCapture();
    if (Valid(index)) NotifyItem(HDN_ENDTRACKA, index, items_[static_cast<size_t>(index)].width);
  }

  void ButtonUp(POINT p) {
    if (tracking_ >= 0) {
      EndTracking();
      return;
    }
    const int pressed = pressed_;
    // A click counts only if the button is let go over the item where it went down. This is worked
    // out before pressed_ is cleared, and the local copy survives the CancelMouse that releasing
    // the capture sets off.
    const bool clicked = pressed >= 0 && Contains(ItemRect(pressed), p);
    pressed_ = -1;
    if (GetCapture() == window()) ReleaseCapture();
    if (pressed >= 0) InvalidateItem(pressed);
    if (clicked) {
      NotifyItem(HDN_ITEMCLICKA, pressed);
      if (!Alive()) return;
    }
    // Also sent when no item was pressed, such as a click without HDS_BUTTONS, but not after a
    // drag, which has returned above.
    Notify(NM_CLICK);
  }

  void DoubleClick(POINT p) {
    UINT flags = 0;
    const int hit = HitTest(p, &flags);
    if (hit < 0) return;
    // The second press of a double click comes here and not to ButtonDown, so it starts neither a
    // press nor a drag.
    NotifyItem(flags == HHT_ONDIVIDER || flags == HHT_ONDIVOPEN ? HDN_DIVIDERDBLCLICKA : HDN_ITEMDBLCLICKA, hit);
  }

  void CancelMouse() {
    // Repainting is asked for while pressed_ still names the item. Both indexes are then cleared
    // before the release, whose WM_CAPTURECHANGED calls this method again and finds nothing left
    // to do. The parent is not notified.
    if (pressed_ >= 0 && Valid(pressed_)) InvalidateItem(pressed_);
    pressed_ = -1;
    tracking_ = -1;
    if (GetCapture() == window()) ReleaseCapture();
  }

  // Repaints one item, enough when just its pressed look changes.
  void InvalidateItem(int index) const {
    if (!Valid(index)) return;
    const RECT r = ItemRect(index);
    Invalidate(&r);
  }

  // Draws the bitmap at the left of the text box and moves the box's left edge past it, by the
  // width drawn plus 3 pixels. On failure the box is unchanged and the text takes the full room.
  void PaintBitmap(HDC dc, HBITMAP bitmap, RECT& textBox) const {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof(bm), &bm)) return;
    const HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    const HGDIOBJ old = SelectObject(source, bitmap);
    if (old) {
      // A bitmap larger than the box is cut at the right and bottom, not scaled; a lower one is
      // centred.
      const int height = std::min<int>(bm.bmHeight, textBox.bottom - textBox.top);
      const int width = std::min<int>(bm.bmWidth, std::max<int>(0, textBox.right - textBox.left));
      const int top = textBox.top + (textBox.bottom - textBox.top - height) / 2;
      BitBlt(dc, textBox.left, top, width, height, source, 0, 0, SRCCOPY);
      // The bitmap must be taken out of the device context before that is deleted, so that it can
      // be selected again for the next painting.
      SelectObject(source, old);
      textBox.left += width + kTextInset / 2;
    }
    DeleteDC(source);
  }

  void PaintItem(HDC dc, int index, RECT box) const {
    const HeaderItem& item = items_[static_cast<size_t>(index)];
    // An item looks pressed only while the pointer is over it; then it gets a flat frame and its
    // contents move one pixel right and down.
    const bool down = index == pressed_ && press_inside_;
    FillSys(dc, box, COLOR_BTNFACE);
    if (down) {
      FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      RECT edge = box;
      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    RECT textBox = box;
    InflateRect(&textBox, -kTextInset, -2);
    if (down) OffsetRect(&textBox, 1, 1);
    if ((item.format & HDF_BITMAP) && item.bitmap) PaintBitmap(dc, item.bitmap, textBox);
    // A narrow column, or one filled by its bitmap, has no room left for text.
    if (item.text.empty() || textBox.right <= textBox.left) return;
    UINT align = DT_LEFT;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    DrawTextA(dc, item.text.data(), static_cast<int>(item.text.size()), &textBox,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int left = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      const RECT box{left, 0, left + items_[i].width, client.bottom};
      // Hidden items are skipped, but left still advances from their box.
      if (box.right > box.left) PaintItem(dc, static_cast<int>(i), box);
      left = box.right;
    }
    // The space after the last item is an empty button.
    if (left < client.right) {
      RECT rest{left, 0, client.right, client.bottom};
      FillSys(dc, rest, COLOR_BTNFACE);
      DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
  }

  HFONT font_ = nullptr;
  // Set from the font at creation; Layout derives the header's height from it.
  int text_height_ = 13;
  std::vector<HeaderItem> items_;
  int pressed_ = -1;
  bool press_inside_ = false;
  int tracking_ = -1;
  // The pointer position and item width at the start of a drag, used only while tracking_ is not
  // -1.
  int track_origin_ = 0;
  int track_width_ = 0;
};

}  // namespace

bool RegisterHeaderClass() {
  // CS_DBLCLKS is needed to get WM_LBUTTONDBLCLK at all. The redraw styles repaint everything on a
  // size change, because the items fill the height and the empty button at the end reaches the
  // right edge.
  return RegisterControlClass(WC_HEADERA, ControlProc<Header>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
