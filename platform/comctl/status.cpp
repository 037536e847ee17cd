// The status bar ("msctls_statusbar32") and CreateStatusWindowA.
//
// The bar docks itself along the bottom of its parent (or the top, with CCS_TOP) at
// the parent's full client width and a height taken from its font. Every move or size
// request is turned into the docked rectangle before it takes effect, so whatever
// coordinates MoveWindow or SetWindowPos pass, the bar recomputes its place from the
// parent; a WM_SIZE forwarded by the parent re-docks it as well.
//
// The bar holds up to 256 parts, each with a text drawn in a sunken (or raised, or
// borderless) box; a tab in a text centres what follows it, a second tab right-aligns
// the rest. In simple mode one part spans the bar. The window text is the text of the
// part shown first, so GetWindowTextA reads what the bar shows.
#include <vector>

#include "comctl/comctl.h"
#include "kernel/out_of_memory.h"

namespace comctl {
namespace {

constexpr int kMaxParts = 256;
constexpr int kTopGap = 2;     // above the part boxes (SB_GETBORDERS' vertical border)
constexpr int kSpacing = 2;    // between two part boxes
constexpr int kTextInset = 3;  // from a box's left and right border to its text
constexpr int kGripSize = 12;  // the size grip's square

struct Part {
  std::string text;
  UINT type = 0;    // the SBT_* bits given with the text
  LPARAM data = 0;  // an owner-drawn part's value
};

class StatusBar final : public Control {
 public:
  explicit StatusBar(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (LRESULT answer; HandleFontAndPaint(*this, message, wparam, lparam, &answer)) return answer;
    switch (message) {
      case WM_CREATE:
        text_height_ = FontHeight(font_);
        if (const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam); create && create->lpszName) {
          parts_[0].text = create->lpszName;
        }
        Redock();
        return 0;
      case WM_WINDOWPOSCHANGING:
        DockWindowPos(window(), Style(), Height(), true, reinterpret_cast<WINDOWPOS*>(lparam));
        return 0;
      case WM_SIZE:
        // Our own size changes arrive here after docking; a size forwarded by the
        // parent differs from our place and re-docks the bar.
        Redock();
        Invalidate();
        return 0;
      case WM_SETTEXT:
        SetPartText(ShownFirst(), 0, reinterpret_cast<LPCSTR>(lparam));
        DefWindowProcA(window(), message, wparam, lparam);
        return TRUE;
      case WM_GETTEXT:
        return CopyText(PartAt(ShownFirst())->text, reinterpret_cast<LPSTR>(lparam), static_cast<int>(wparam));
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(PartAt(ShownFirst())->text.size());
      case WM_LBUTTONUP:
        ClickNotify(NM_CLICK, lparam);
        return 0;
      case WM_LBUTTONDBLCLK:
        ClickNotify(NM_DBLCLK, lparam);
        return 0;
      case WM_RBUTTONUP:
        ClickNotify(NM_RCLICK, lparam);
        return 0;
      case WM_RBUTTONDBLCLK:
        ClickNotify(NM_RDBLCLK, lparam);
        return 0;
      case SB_SETTEXTA:
        return SetPartText(LOBYTE(wparam), HIBYTE(LOWORD(wparam)) << 8, reinterpret_cast<LPCSTR>(lparam));
      case SB_GETTEXTA:
        return GetPartText(LOBYTE(wparam), reinterpret_cast<LPSTR>(lparam));
      case SB_GETTEXTLENGTHA: {
        const Part* part = PartAt(static_cast<int>(LOBYTE(wparam)));
        return part ? MAKELRESULT(Length(*part), part->type) : 0;
      }
      case SB_SETPARTS:
        return SetParts(static_cast<int>(wparam), reinterpret_cast<const int*>(lparam));
      case SB_GETPARTS: {
        auto* out = reinterpret_cast<int*>(lparam);
        const int count = static_cast<int>(edges_.size());
        if (out) {
          const int n = std::min(count, static_cast<int>(std::min<WPARAM>(wparam, kMaxParts)));
          std::copy_n(edges_.begin(), n, out);
        }
        return count;
      }
      case SB_GETBORDERS: {
        auto* out = reinterpret_cast<int*>(lparam);
        if (!out) return FALSE;
        out[0] = 0;
        out[1] = kTopGap;
        out[2] = kSpacing;
        return TRUE;
      }
      case SB_SETMINHEIGHT:
        // Takes effect with the next size request, as the bar's height only changes
        // when it docks.
        min_height_ = std::max(0, static_cast<int>(wparam));
        return 0;
      case SB_SIMPLE:
        if (simple_ != (wparam != 0)) {
          simple_ = wparam != 0;
          Invalidate();
        }
        return 0;
      case SB_ISSIMPLE:
        return simple_;
      case SB_GETRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        const int index = static_cast<int>(wparam);
        if (!out || (!simple_ && (index < 0 || index >= static_cast<int>(edges_.size())))) return FALSE;
        *out = simple_ ? SimpleRect() : PartRect(index);
        return TRUE;
      }
      case SB_SETBKCOLOR: {
        const COLORREF previous = background_;
        background_ = static_cast<COLORREF>(lparam);
        Invalidate();
        return static_cast<LRESULT>(previous);
      }
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  template <typename State>
  friend bool comctl::HandleFontAndPaint(State&, UINT, WPARAM, LPARAM, LRESULT*);

  void FontChanged() { Redock(); }

  // The font's cell with its borders; SB_SETMINHEIGHT's minimum counts the vertical
  // border twice.
  int Height() const { return std::max(min_height_ + 2 * kTopGap, text_height_ + 4 + kTopGap + 1); }

  void Redock() {
    if (docking_) return;
    const RECT now = RectInParent(window());
    const RECT docked = DockedRect(window(), Style(), Height(), true, now);
    if (EqualRect(&now, &docked)) return;
    docking_ = true;
    SetWindowPos(window(), nullptr, docked.left, docked.top, docked.right - docked.left, docked.bottom - docked.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    docking_ = false;
  }

  // Part index of SB_SETTEXTA and friends: SB_SIMPLEID names the simple-mode part.
  Part* PartAt(int index) {
    if (index == SB_SIMPLEID) return &simple_part_;
    if (index < 0 || index >= static_cast<int>(parts_.size())) return nullptr;
    return &parts_[static_cast<size_t>(index)];
  }
  int ShownFirst() const { return simple_ ? SB_SIMPLEID : 0; }

  static WORD Length(const Part& part) {
    if (part.type & SBT_OWNERDRAW) return 0;
    return static_cast<WORD>(std::min<size_t>(part.text.size(), 0xFFFF));
  }

  LRESULT SetPartText(int index, UINT type, LPCSTR text) {
    Part* part = PartAt(index);
    if (!part) return FALSE;
    part->type = type;
    if (type & SBT_OWNERDRAW) {
      part->text.clear();
      part->data = reinterpret_cast<LPARAM>(text);
    } else {
      part->text = TextFrom(text);
      part->data = 0;
    }
    const RECT box = index == SB_SIMPLEID ? SimpleRect() : PartRect(index);
    if (simple_ == (index == SB_SIMPLEID)) Invalidate(&box);
    return TRUE;
  }

  // SB_GETTEXTA copies the whole text: the caller sizes its buffer with
  // SB_GETTEXTLENGTHA, as the message carries no buffer size.
  LRESULT GetPartText(int index, LPSTR out) {
    const Part* part = PartAt(index);
    if (!part) return 0;
    if (part->type & SBT_OWNERDRAW) return part->data;
    if (out) {
      std::memcpy(out, part->text.data(), part->text.size());
      out[part->text.size()] = '\0';
    }
    return MAKELRESULT(Length(*part), part->type);
  }

  LRESULT SetParts(int count, const int* edges) {
    if (count <= 0 || count > kMaxParts || !edges) return FALSE;
    edges_.assign(edges, edges + count);
    parts_.resize(static_cast<size_t>(count));
    Invalidate();
    return TRUE;
  }

  // The right end of the part boxes: before the size grip, if there is one.
  int RightLimit() const {
    const RECT client = Client();
    return (Style() & SBARS_SIZEGRIP) ? std::max<int>(0, client.right - kGripSize) : client.right;
  }

  RECT PartRect(int index) const {
    const RECT client = Client();
    const int limit = RightLimit();
    auto edge = [&](int i) {
      const int e = edges_[static_cast<size_t>(i)];
      return e < 0 ? limit : std::min(e, static_cast<int>(client.right));
    };
    RECT r{index == 0 ? 0 : edge(index - 1) + kSpacing, kTopGap, edge(index), client.bottom};
    r.right = std::max(r.left, r.right);
    return r;
  }

  RECT SimpleRect() const {
    const RECT client = Client();
    return RECT{0, kTopGap, RightLimit(), client.bottom};
  }

  void PaintPart(HDC dc, const Part& part, RECT box, int index) {
    if (box.right <= box.left) return;
    if (!(part.type & SBT_NOBORDERS)) {
      DrawEdge(dc, &box, (part.type & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
    }
    RECT inner = box;
    InflateRect(&inner, -1, -1);
    if (part.type & SBT_OWNERDRAW) {
      const HWND parent = GetParent(window());
      if (!parent) return;
      DRAWITEMSTRUCT item{};
      item.CtlID = static_cast<UINT>(Id());
      item.itemID = static_cast<UINT>(index);
      item.itemAction = ODA_DRAWENTIRE;
      item.hwndItem = window();
      item.hDC = dc;
      item.rcItem = inner;
      item.itemData = static_cast<ULONG_PTR>(part.data);
      SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      return;
    }
    inner.left += kTextInset - 1;
    inner.right -= kTextInset - 1;
    // Up to three pieces: left-aligned, then centred after a tab, then right-aligned.
    static constexpr UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::string_view rest = part.text;
    for (UINT align : kAlign) {
      const size_t tab = align == DT_RIGHT ? std::string_view::npos : rest.find('\t');
      const std::string_view piece = rest.substr(0, tab);
      if (!piece.empty()) {
        DrawTextA(dc, piece.data(), static_cast<int>(piece.size()), &inner,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
  }

  void PaintGrip(HDC dc, const RECT& client) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const int right = client.right;
    const int bottom = client.bottom;
    // Diagonal ridges: one light line followed by two dark ones, three times.
    for (int k = 1; k < kGripSize; ++k) {
      if (k % 4 == 0) continue;
      const COLORREF color = k % 4 == 1 ? light : dark;
      Line(dc, right - 1, bottom - 1 - k, right - 2 - k, bottom, color);
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillColor(dc, client, ColorOr(background_, COLOR_BTNFACE));
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // An owner-drawn part asks the parent, which may destroy the bar meanwhile.
    if (simple_) {
      PaintPart(dc, simple_part_, SimpleRect(), SB_SIMPLEID);
    } else {
      for (size_t i = 0; i < parts_.size() && Alive(); ++i) {
        PaintPart(dc, parts_[i], PartRect(static_cast<int>(i)), static_cast<int>(i));
      }
    }
    if (Alive() && (Style() & SBARS_SIZEGRIP)) PaintGrip(dc, client);
  }

  void ClickNotify(UINT code, LPARAM lparam) {
    NMMOUSE mouse{};
    mouse.pt = PointFrom(lparam);
    mouse.dwItemSpec = static_cast<DWORD_PTR>(-1);
    if (simple_) {
      mouse.dwItemSpec = SB_SIMPLEID;
    } else {
      for (size_t i = 0; i < parts_.size(); ++i) {
        if (Contains(PartRect(static_cast<int>(i)), mouse.pt)) mouse.dwItemSpec = i;
      }
    }
    Notify(code, &mouse.hdr);
  }

  HFONT font_ = nullptr;
  int text_height_ = 13;
  int min_height_ = 0;
  std::vector<int> edges_{-1};
  std::vector<Part> parts_{1};
  Part simple_part_;
  bool simple_ = false;
  bool docking_ = false;
  COLORREF background_ = CLR_DEFAULT;
};

}  // namespace

bool RegisterStatusClass() {
  return RegisterControlClass(STATUSCLASSNAMEA, ControlProc<StatusBar>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl

HWND CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID) try {
  // The status window's own class comes with the function; the other classes still
  // wait for InitCommonControls.
  if (!comctl::RegisterStatusClass()) return nullptr;
  return CreateWindowExA(0, STATUSCLASSNAMEA, lpszText, static_cast<DWORD>(style), 0, 0, 0, 0, hwndParent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
