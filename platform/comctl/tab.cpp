// The tab control ("SysTabControl32"): one row of tabs along the top of a raised
// panel. The selected tab stands two pixels taller and wider than the others and
// opens into the panel. A click on another tab asks the parent (TCN_SELCHANGING; a
// non-zero answer keeps the selection), selects it and reports TCN_SELCHANGE; the
// release reports NM_CLICK. With TCS_FOCUSONBUTTONDOWN the click also takes the
// focus, and then the arrow keys move the selection the same way.
//
// Tabs that do not fit the width are cut off at the right edge; there are no scroll
// arrows and no multi-line rows (TCM_GETROWCOUNT is always 1).
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kTabPadding = 6;  // text to the tab's sides
constexpr int kLift = 2;        // how much the selected tab stands out
constexpr int kPanelInset = 4;  // from the window's edge to the display area

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
  mutable int text_width = -1;  // measured once for its text and the font
};

class TabControl final : public Control {
 public:
  explicit TabControl(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (LRESULT answer; HandleFontAndPaint(*this, message, wparam, lparam, &answer)) return answer;
    switch (message) {
      case WM_CREATE:
        text_height_ = FontHeight(font_);
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        Invalidate();
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP:
        if (pending_click_) {
          pending_click_ = false;
          Notify(NM_CLICK);
        }
        return 0;
      case WM_RBUTTONUP:
        Notify(NM_RCLICK);
        return 0;
      case WM_KEYDOWN:
        if (wparam == VK_LEFT || wparam == VK_RIGHT) {
          const int next = cur_sel_ + (wparam == VK_LEFT ? -1 : 1);
          if (Valid(next)) Select(next, true);
        }
        return 0;
      case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(tabs_.size());
      case TCM_INSERTITEMA:
        return Insert(static_cast<int>(wparam), reinterpret_cast<const TCITEMA*>(lparam));
      case TCM_GETITEMA:
        return GetItem(static_cast<int>(wparam), reinterpret_cast<TCITEMA*>(lparam));
      case TCM_SETITEMA:
        return SetItem(static_cast<int>(wparam), reinterpret_cast<const TCITEMA*>(lparam));
      case TCM_DELETEITEM:
        return Delete(static_cast<int>(wparam));
      case TCM_DELETEALLITEMS:
        tabs_.clear();
        cur_sel_ = -1;
        Invalidate();
        return TRUE;
      case TCM_GETCURSEL:
        return cur_sel_;
      case TCM_SETCURSEL: {
        const int index = static_cast<int>(wparam);
        if (!Valid(index)) return -1;
        const int previous = cur_sel_;
        Select(index, false);
        return previous;
      }
      case TCM_GETCURFOCUS:
        return cur_sel_;
      case TCM_SETCURFOCUS:
        if (Valid(static_cast<int>(wparam))) Select(static_cast<int>(wparam), true);
        return 0;
      case TCM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        if (!out || !Valid(static_cast<int>(wparam))) return FALSE;
        *out = TabRect(static_cast<int>(wparam), false);
        return TRUE;
      }
      case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lparam);
        if (!info) return -1;
        const int hit = HitTest(info->pt);
        info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return hit;
      }
      case TCM_ADJUSTRECT:
        if (auto* r = reinterpret_cast<RECT*>(lparam)) AdjustRect(wparam != 0, *r);
        return 0;
      case TCM_SETITEMSIZE: {
        // Choice: the old width is 0 until a width was set; a word of 0 keeps that
        // measure as it was.
        const LRESULT previous = MAKELRESULT(fixed_width_, TabHeight());
        if (LOWORD(lparam)) fixed_width_ = LOWORD(lparam);
        if (HIWORD(lparam)) fixed_height_ = HIWORD(lparam);
        Invalidate();
        return previous;
      }
      case TCM_GETROWCOUNT:
        return 1;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  template <typename State>
  friend bool comctl::HandleFontAndPaint(State&, UINT, WPARAM, LPARAM, LRESULT*);

  void FontChanged() {
    for (const Tab& tab : tabs_) tab.text_width = -1;
  }

  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(tabs_.size()); }
  int TabHeight() const { return fixed_height_ > 0 ? fixed_height_ : text_height_ + 7; }
  // The top of the panel: the tabs stand above it.
  int PanelTop() const { return kLift + TabHeight(); }

  int TabWidth(int index) const {
    if ((Style() & TCS_FIXEDWIDTH) && fixed_width_ > 0) return fixed_width_;
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    if (tab.text_width < 0) tab.text_width = TextWidth(font_, tab.text);
    return tab.text_width + 2 * kTabPadding;
  }

  RECT TabRect(int index, bool asSelected) const {
    int left = kLift;
    for (int i = 0; i < index; ++i) left += TabWidth(i);
    RECT r{left, kLift, left + TabWidth(index), PanelTop()};
    if (asSelected) {
      InflateRect(&r, kLift, 0);
      r.top -= kLift;
      r.bottom += 1;
    }
    return r;
  }

  int HitTest(POINT p) const {
    if (Valid(cur_sel_) && Contains(TabRect(cur_sel_, true), p)) return cur_sel_;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
      if (Contains(TabRect(i, false), p)) return i;
    }
    return -1;
  }

  void AdjustRect(bool displayToWindow, RECT& r) const {
    if (displayToWindow) {
      r.left -= kPanelInset;
      r.top -= PanelTop() + kPanelInset;
      r.right += kPanelInset;
      r.bottom += kPanelInset;
    } else {
      r.left += kPanelInset;
      r.top += PanelTop() + kPanelInset;
      r.right -= kPanelInset;
      r.bottom -= kPanelInset;
    }
  }

  static void Apply(Tab& tab, const TCITEMA& in) {
    if (in.mask & TCIF_TEXT) {
      tab.text = TextFrom(in.pszText);
      tab.text_width = -1;
    }
    if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
    if (in.mask & TCIF_PARAM) tab.param = in.lParam;
    if (in.mask & TCIF_STATE) tab.state = (tab.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
  }

  // The first tab of an empty control becomes the selection; a tab inserted before
  // the selected one moves the selection along with it.
  LRESULT Insert(int index, const TCITEMA* in) {
    if (!in || index < 0) return -1;
    index = std::min(index, static_cast<int>(tabs_.size()));
    Tab tab;
    Apply(tab, *in);
    tabs_.insert(tabs_.begin() + index, std::move(tab));
    if (cur_sel_ < 0) {
      cur_sel_ = 0;
    } else if (index <= cur_sel_) {
      ++cur_sel_;
    }
    Invalidate();
    return index;
  }

  LRESULT GetItem(int index, TCITEMA* out) const {
    if (!out || !Valid(index)) return FALSE;
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    if (out->mask & TCIF_TEXT) CopyText(tab.text, out->pszText, out->cchTextMax);
    if (out->mask & TCIF_IMAGE) out->iImage = tab.image;
    if (out->mask & TCIF_PARAM) out->lParam = tab.param;
    if (out->mask & TCIF_STATE) out->dwState = tab.state & out->dwStateMask;
    return TRUE;
  }

  LRESULT SetItem(int index, const TCITEMA* in) {
    if (!in || !Valid(index)) return FALSE;
    Apply(tabs_[static_cast<size_t>(index)], *in);
    Invalidate();
    return TRUE;
  }

  // Deleting the selected tab leaves no selection (the owner picks the next one);
  // deleting one before it keeps the same tab selected.
  LRESULT Delete(int index) {
    if (!Valid(index)) return FALSE;
    tabs_.erase(tabs_.begin() + index);
    if (index == cur_sel_) {
      cur_sel_ = -1;
    } else if (index < cur_sel_) {
      --cur_sel_;
    }
    Invalidate();
    return TRUE;
  }

  void Select(int index, bool notify) {
    if (index == cur_sel_) return;
    if (notify) {
      if (Notify(TCN_SELCHANGING) || !Alive() || !Valid(index)) return;
    }
    cur_sel_ = index;
    Invalidate();
    if (notify) Notify(TCN_SELCHANGE);
  }

  void ButtonDown(POINT p) {
    const int hit = HitTest(p);
    const DWORD style = Style();
    if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER) && hit >= 0 && !HasFocus()) {
      SetFocus(window());
      if (!Alive()) return;
    }
    if (hit >= 0) Select(hit, true);
    if (Alive()) pending_click_ = true;
  }

  // A tab's outline: highlight up the left side and along the top with a cut
  // corner, shadow and dark shadow down the right.
  void PaintTab(HDC dc, int index, bool selected) const {
    const RECT r = TabRect(index, selected);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    RECT face{r.left + 1, r.top + 1, r.right - 2, r.bottom};
    FillSys(dc, face, COLOR_BTNFACE);
    Line(dc, r.left, r.bottom, r.left, r.top + 2, light);
    Line(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 1, light);
    Line(dc, r.left + 2, r.top, r.right - 2, r.top, light);
    Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom, shadow);
    Line(dc, r.right - 1, r.top + 2, r.right - 1, r.bottom, dark);
    Line(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 1, dark);
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    RECT text{r.left + 1, r.top + 1, r.right - 2, selected ? r.bottom - 1 : r.bottom};
    if (!tab.text.empty()) {
      DrawTextA(dc, tab.text.data(), static_cast<int>(tab.text.size()), &text,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (selected && HasFocus()) {
      RECT focus = text;
      InflateRect(&focus, -2, -2);
      DrawFocusRect(dc, &focus);
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillSys(dc, client, COLOR_BTNFACE);
    RECT panel{client.left, PanelTop(), client.right, client.bottom};
    DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT | BF_SOFT);
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
      if (i != cur_sel_) PaintTab(dc, i, false);
    }
    if (Valid(cur_sel_)) PaintTab(dc, cur_sel_, true);
  }

  HFONT font_ = nullptr;
  int text_height_ = 13;
  std::vector<Tab> tabs_;
  int cur_sel_ = -1;
  int fixed_width_ = 0;
  int fixed_height_ = 0;
  bool pending_click_ = false;
};

}  // namespace

bool RegisterTabClass() {
  return RegisterControlClass(WC_TABCONTROLA, ControlProc<TabControl>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
