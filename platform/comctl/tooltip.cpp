// The tooltip ("tooltips_class32"): a small top-level popup, owned by the window
// that created it, topmost and hidden until a tip shows. Whatever style it is created
// with, it is a WS_POPUP tool window.
//
// Tools are rectangles of a window, or whole windows (TTF_IDISHWND). The tooltip
// learns where the mouse is from the tool windows' mouse messages: relayed with
// TTM_RELAYEVENT, or watched directly with TTF_SUBCLASS. When the mouse rests on a
// tool for the initial delay (500 ms) the tip shows the tool's text below the cursor
// in a plain box of the info colours; it hides when the mouse leaves the tool, on a
// click, or after the auto-pop delay. While the mouse is over a tool a short timer
// checks that it still is, as a tool window gets no message once the mouse has left
// it; no timer runs when the mouse is elsewhere.
//
// Text may come from the tool's owner on request (LPSTR_TEXTCALLBACKA, through
// TTN_GETDISPINFOA). Texts from string resources are not available here and show as
// no text. Tracking tips (TTF_TRACK) are not supported.
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

enum Timer : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3 };

constexpr UINT kDefaultInitial = 500;
constexpr UINT kLeaveCheck = 100;
constexpr int kTextMargin = 2;   // inside the one-pixel frame
constexpr int kCursorGap = 20;   // the tip's top below the cursor's hot spot
constexpr int kTextBuffer = 80;  // the size of a tool text buffer when none is given

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  std::string text;
  bool callback = false;
  LPARAM param = 0;

  // The window whose mouse messages tell about this tool.
  HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

bool HookMouse(HWND owner, HWND target, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

class Tooltip final : public Control {
 public:
  explicit Tooltip(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_NCCREATE: {
        // A tooltip is always a popup tool window, and hidden at first.
        DWORD style = static_cast<DWORD>(GetWindowLongA(window(), GWL_STYLE));
        style &= ~static_cast<DWORD>(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                                     WS_MAXIMIZEBOX | WS_VISIBLE);
        SetWindowLongA(window(), GWL_STYLE, static_cast<LONG>(style | WS_POPUP));
        SetWindowLongA(window(), GWL_EXSTYLE, static_cast<LONG>(ExStyle() | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
        if (auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam)) {
          create->style = static_cast<LONG>(style | WS_POPUP);
          create->dwExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        }
        return DefWindowProcA(window(), message, wparam, lparam);
      }
      case WM_CREATE:
        SetWindowPos(window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return 0;
      case WM_DESTROY:
        RemoveMessageHooksOf(window());
        return 0;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
        // The mouse on the tip itself: the tip gives way.
        Hide(true);
        return 0;
      case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wparam));
        return 0;
      case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wparam);
        if (LOWORD(lparam)) Invalidate();
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);

      case TTM_ACTIVATE:
        active_ = wparam != 0;
        if (!active_) Hide(false);
        return 0;
      case TTM_ADDTOOLA:
        return AddTool(reinterpret_cast<const TOOLINFOA*>(lparam));
      case TTM_DELTOOLA:
        DelTool(reinterpret_cast<const TOOLINFOA*>(lparam));
        return 0;
      case TTM_NEWTOOLRECTA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lparam);
        if (Tool* tool = Find(info)) tool->rect = info->rect;
        return 0;
      }
      case TTM_GETTOOLINFOA: {
        auto* info = reinterpret_cast<TOOLINFOA*>(lparam);
        const Tool* tool = Find(info);
        if (!tool) return FALSE;
        Fill(*tool, info);
        return TRUE;
      }
      case TTM_SETTOOLINFOA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lparam);
        if (Tool* tool = Find(info)) {
          const HWND oldWindow = tool->Window();
          *tool = FromInfo(*info);
          Rehook(oldWindow);
          Refresh();
        }
        return 0;
      }
      case TTM_GETTEXTA: {
        auto* info = reinterpret_cast<TOOLINFOA*>(lparam);
        const Tool* tool = Find(info);
        const int capacity = wparam ? static_cast<int>(std::min<WPARAM>(wparam, INT32_MAX)) : kTextBuffer;
        if (info && info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(info->lpszText)) {
          CopyText(tool ? TextOf(*tool) : std::string(), info->lpszText, capacity);
        }
        return 0;
      }
      case TTM_UPDATETIPTEXTA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lparam);
        if (Tool* tool = Find(info)) {
          SetText(*tool, info->lpszText);
          Refresh();
        }
        return 0;
      }
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tools_.size());
      case TTM_GETCURRENTTOOLA: {
        if (!shown_ || !ValidTool(current_)) return FALSE;
        if (auto* info = reinterpret_cast<TOOLINFOA*>(lparam)) Fill(tools_[static_cast<size_t>(current_)], info);
        return TRUE;
      }
      case TTM_POP:
        Hide(false);
        return 0;
      case TTM_RELAYEVENT:
        if (const auto* msg = reinterpret_cast<const MSG*>(lparam)) Relay(msg->hwnd, msg->message, msg->lParam);
        return 0;
      case TTM_SETDELAYTIME:
        SetDelay(static_cast<int>(wparam), static_cast<int>(static_cast<short>(LOWORD(lparam))));
        return 0;
      case TTM_GETDELAYTIME:
        switch (wparam) {
          case TTDT_RESHOW:
            return reshow_;
          case TTDT_AUTOPOP:
            return autopop_;
          default:
            return initial_;
        }
      case TTM_SETMAXTIPWIDTH: {
        const int previous = max_width_;
        max_width_ = static_cast<int>(lparam);
        return previous;
      }
      case TTM_GETMAXTIPWIDTH:
        return max_width_;
      case TTM_SETTIPBKCOLOR:
        back_ = static_cast<COLORREF>(wparam);
        Invalidate();
        return 0;
      case TTM_SETTIPTEXTCOLOR:
        text_color_ = static_cast<COLORREF>(wparam);
        Invalidate();
        return 0;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

  // A mouse message of a tool window: what the tooltip learns about the mouse.
  void Relay(HWND from, UINT message, LPARAM lparam) {
    switch (message) {
      case WM_MOUSEMOVE: {
        const int tool = ToolAt(from, PointFrom(lparam));
        if (tool == current_) return;
        const bool wasShown = shown_;
        Hide(false);
        current_ = tool;
        suppressed_ = false;
        if (tool < 0) return;
        SetTimer(window(), kShowTimer, wasShown ? reshow_ : initial_, nullptr);
        SetTimer(window(), kLeaveTimer, kLeaveCheck, nullptr);
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        // A click puts the tip away until the mouse reaches another tool.
        Hide(false);
        suppressed_ = true;
        return;
      default:
        return;
    }
  }

 private:
  bool ValidTool(int index) const { return index >= 0 && index < static_cast<int>(tools_.size()); }

  Tool FromInfo(const TOOLINFOA& info) const {
    Tool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.instance = info.hinst;
    SetText(tool, info.lpszText);
    if (info.cbSize >= sizeof(TOOLINFOA)) tool.param = info.lParam;
    return tool;
  }

  static void SetText(Tool& tool, LPCSTR text) {
    tool.callback = text == LPSTR_TEXTCALLBACKA;
    tool.text = (tool.callback || IS_INTRESOURCE(text)) ? std::string() : std::string(text);
  }

  // Requests carry at least the members up to lParam.
  static bool Usable(const TOOLINFOA* info) { return info && info->cbSize >= offsetof(TOOLINFOA, lParam); }

  Tool* Find(const TOOLINFOA* info) {
    if (!Usable(info)) return nullptr;
    for (Tool& tool : tools_) {
      if (tool.hwnd == info->hwnd && tool.id == info->uId) return &tool;
    }
    return nullptr;
  }

  void Fill(const Tool& tool, TOOLINFOA* info) const {
    info->uFlags = tool.flags;
    info->hwnd = tool.hwnd;
    info->uId = tool.id;
    info->rect = tool.rect;
    info->hinst = tool.instance;
    if (tool.callback) {
      info->lpszText = LPSTR_TEXTCALLBACKA;
    } else if (info->lpszText && !IS_INTRESOURCE(info->lpszText)) {
      CopyText(tool.text, info->lpszText, kTextBuffer);
    }
    if (info->cbSize >= sizeof(TOOLINFOA)) info->lParam = tool.param;
  }

  // Adding a tool that exists (same window and id) replaces it.
  LRESULT AddTool(const TOOLINFOA* info) {
    if (!Usable(info)) return FALSE;
    Tool tool = FromInfo(*info);
    const HWND watched = tool.Window();
    if ((tool.flags & TTF_SUBCLASS) && !AddMessageHook(watched, window(), HookMouse)) return FALSE;
    if (Tool* existing = Find(info)) {
      const HWND oldWindow = existing->Window();
      *existing = std::move(tool);
      Rehook(oldWindow);
    } else {
      tools_.push_back(std::move(tool));
    }
    return TRUE;
  }

  void DelTool(const TOOLINFOA* info) {
    Tool* tool = Find(info);
    if (!tool) return;
    const int index = static_cast<int>(tool - tools_.data());
    const HWND watched = tool->Window();
    if (index == current_) {
      Hide(false);
      current_ = -1;
    } else if (index < current_) {
      --current_;
    }
    tools_.erase(tools_.begin() + index);
    Rehook(watched);
  }

  // Drops the hook on a window that no subclassing tool watches any more.
  void Rehook(HWND watched) {
    for (const Tool& t : tools_) {
      if ((t.flags & TTF_SUBCLASS) && t.Window() == watched) return;
    }
    RemoveMessageHook(watched, window());
  }

  int ToolAt(HWND from, POINT p) const {
    for (size_t i = 0; i < tools_.size(); ++i) {
      const Tool& tool = tools_[i];
      if (tool.flags & TTF_IDISHWND) {
        if (tool.Window() == from) return static_cast<int>(i);
      } else if (tool.hwnd == from && Contains(tool.rect, p)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  bool CursorOver(int index) const {
    if (!ValidTool(index)) return false;
    const Tool& tool = tools_[static_cast<size_t>(index)];
    POINT p{};
    if (!GetCursorPos(&p)) return false;
    const HWND under = WindowFromPoint(p);
    if (under != tool.Window()) return false;
    if (tool.flags & TTF_IDISHWND) return true;
    ScreenToClient(tool.hwnd, &p);
    return Contains(tool.rect, p) != FALSE;
  }

  // Tips show for an active owner only, unless TTS_ALWAYSTIP.
  bool MayShow() const {
    if (!active_ || suppressed_) return false;
    if (Style() & TTS_ALWAYSTIP) return true;
    const HWND owner = GetWindow(window(), GW_OWNER);
    return owner && GetActiveWindow() == owner;
  }

  std::string TextOf(const Tool& tool) const {
    if (!tool.callback) return tool.text;
    NMTTDISPINFOA info{};
    info.lpszText = info.szText;
    info.hinst = nullptr;
    info.uFlags = tool.flags;
    info.lParam = tool.param;
    info.hdr.hwndFrom = window();
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOA;
    const HWND target = tool.hwnd ? tool.hwnd : GetWindow(window(), GW_OWNER);
    if (target) SendMessageA(target, WM_NOTIFY, static_cast<WPARAM>(tool.id), reinterpret_cast<LPARAM>(&info));
    if (info.lpszText == info.szText) {
      info.szText[sizeof(info.szText) - 1] = '\0';
      return info.szText;
    }
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA || IS_INTRESOURCE(info.lpszText)) return {};
    return info.lpszText;
  }

  void NotifyTool(UINT code, int index) const {
    if (!ValidTool(index)) return;
    const Tool& tool = tools_[static_cast<size_t>(index)];
    NMHDR header{window(), tool.id, code};
    const HWND target = tool.hwnd ? tool.hwnd : GetWindow(window(), GW_OWNER);
    if (target) SendMessageA(target, WM_NOTIFY, static_cast<WPARAM>(tool.id), reinterpret_cast<LPARAM>(&header));
  }

  UINT Format() const {
    UINT format = DT_LEFT | DT_EXPANDTABS;
    if (Style() & TTS_NOPREFIX) format |= DT_NOPREFIX;
    format |= max_width_ >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    return format;
  }

  SIZE Measure(const std::string& text) const {
    SIZE size{0, 0};
    const HDC dc = GetDC(window());
    if (!dc) return size;
    {
      SelectScope font(dc, FontOrDefault(font_));
      RECT r{0, 0, max_width_ >= 0 ? max_width_ : 0, 0};
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, Format() | DT_CALCRECT);
      size = SIZE{r.right - r.left, r.bottom - r.top};
    }
    ReleaseDC(window(), dc);
    return size;
  }

  void Show() {
    if (!ValidTool(current_) || !MayShow()) return;
    const int index = current_;
    shown_text_ = TextOf(tools_[static_cast<size_t>(index)]);
    if (!Alive() || index != current_ || !ValidTool(index) || shown_text_.empty()) return;
    const SIZE text = Measure(shown_text_);
    const int width = text.cx + 2 * (kTextMargin + 1);
    const int height = text.cy + 2 * (kTextMargin + 1);
    POINT at{};
    GetCursorPos(&at);
    at.y += kCursorGap;
    const Tool& tool = tools_[static_cast<size_t>(index)];
    if (tool.flags & TTF_CENTERTIP) {
      RECT area = tool.rect;
      if (tool.flags & TTF_IDISHWND) GetClientRect(tool.Window(), &area);
      POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
      MapWindowPoints(tool.Window(), HWND_DESKTOP, corners, 2);
      at.x = (corners[0].x + corners[1].x - width) / 2;
      at.y = corners[1].y + 2;
    }
    // Kept on the screen.
    at.x = std::clamp<LONG>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    at.y = std::clamp<LONG>(at.y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    NotifyTool(TTN_SHOW, index);
    if (!Alive() || index != current_) return;
    shown_ = true;
    SetWindowPos(window(), HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    SetTimer(window(), kPopTimer, autopop_, nullptr);
  }

  void Hide(bool suppress) {
    KillTimer(window(), kShowTimer);
    if (suppress) suppressed_ = true;
    if (!shown_) return;
    shown_ = false;
    KillTimer(window(), kPopTimer);
    ShowWindow(window(), SW_HIDE);
    NotifyTool(TTN_POP, current_);
  }

  // After a text or tool change: a tip on show takes the new text and size.
  void Refresh() {
    if (!shown_) return;
    shown_ = false;
    Show();
  }

  void OnTimer(UINT_PTR id) {
    switch (id) {
      case kShowTimer:
        KillTimer(window(), kShowTimer);
        if (CursorOver(current_)) Show();
        return;
      case kPopTimer:
        Hide(true);
        return;
      case kLeaveTimer:
        if (CursorOver(current_)) return;
        KillTimer(window(), kLeaveTimer);
        Hide(false);
        current_ = -1;
        suppressed_ = false;
        return;
      default:
        return;
    }
  }

  void SetDelay(int which, int ms) {
    const bool reset = ms < 0;
    switch (which) {
      case TTDT_AUTOMATIC: {
        const UINT base = reset ? kDefaultInitial : static_cast<UINT>(ms);
        initial_ = base;
        autopop_ = base * 10;
        reshow_ = base / 5;
        break;
      }
      case TTDT_RESHOW:
        reshow_ = reset ? kDefaultInitial / 5 : static_cast<UINT>(ms);
        break;
      case TTDT_AUTOPOP:
        autopop_ = reset ? kDefaultInitial * 10 : static_cast<UINT>(ms);
        break;
      case TTDT_INITIAL:
        initial_ = reset ? kDefaultInitial : static_cast<UINT>(ms);
        break;
      default:
        break;
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillColor(dc, client, ColorOr(back_, COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (shown_text_.empty()) return;
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorOr(text_color_, COLOR_INFOTEXT));
    RECT box = client;
    InflateRect(&box, -(kTextMargin + 1), -(kTextMargin + 1));
    DrawTextA(dc, shown_text_.data(), static_cast<int>(shown_text_.size()), &box, Format());
  }

  std::vector<Tool> tools_;
  HFONT font_ = nullptr;
  int current_ = -1;  // the tool under the mouse, -1 for none
  bool shown_ = false;
  bool active_ = true;
  bool suppressed_ = false;  // clicked or timed out: no tip until another tool
  std::string shown_text_;
  UINT initial_ = kDefaultInitial;
  UINT autopop_ = kDefaultInitial * 10;
  UINT reshow_ = kDefaultInitial / 5;
  int max_width_ = -1;
  COLORREF back_ = CLR_DEFAULT;
  COLORREF text_color_ = CLR_DEFAULT;
};

// TTF_SUBCLASS: the tool window's mouse messages, as TTM_RELAYEVENT would bring them.
bool HookMouse(HWND owner, HWND target, UINT message, WPARAM wparam, LPARAM lparam, LRESULT*) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    SendMessageA(owner, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  return false;
}

}  // namespace

bool RegisterTooltipClass() { return RegisterControlClass(TOOLTIPS_CLASSA, ControlProc<Tooltip>, CS_SAVEBITS); }

}  // namespace comctl
