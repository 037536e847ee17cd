// The tree view ("SysTreeView32"): a hierarchy of labelled items, each shown on a row
// of its own, indented by its depth, with dotted lines (TVS_HASLINES) and plus/minus
// buttons (TVS_HASBUTTONS) that link items to their parents; TVS_LINESATROOT extends
// them to the top level.
//
// Item handles are numbers that are never handed out twice, so a stale handle finds
// nothing. The caret item is the selection; every change of it is offered to the
// parent (TVN_SELCHANGINGA; a non-zero answer keeps the old one) and reported
// (TVN_SELCHANGEDA). Expanding or collapsing by the user is announced the same way
// (TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA); by TVM_EXPAND only the first time an item
// is expanded, as the platform documents.
//
// Mouse: a press on a button toggles the item at once; a click on an item reports
// NM_CLICK when the button goes up and then, unless the parent answered non-zero,
// selects the item, which is the platform's order (the selection has not changed yet
// while NM_CLICK is handled). A double click reports NM_DBLCLK and toggles the item.
// Labels are not edited in place, and items show no pictures (there are no image
// lists).
#include "comctl/treeview.h"

namespace comctl::treeview {

LRESULT TreeView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      MeasureFont();
      return 0;
    case WM_SIZE:
      UpdateScrollBar();
      Invalidate();
      return 0;
    case WM_STYLECHANGED:
      Invalidate();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      MeasureFont();
      Changed();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateNode(caret_);
      Notify(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      ButtonDown(PointFrom(lparam));
      return 0;
    case WM_LBUTTONUP:
      ButtonUp();
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(PointFrom(lparam));
      return 0;
    case WM_RBUTTONDOWN:
      if (!HasFocus()) SetFocus(window());
      return 0;
    case WM_RBUTTONUP:
      Notify(NM_RCLICK);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != window()) pressed_ = 0;
      return 0;
    case WM_KEYDOWN:
      Key(static_cast<UINT>(wparam));
      return 0;
    case WM_VSCROLL:
      Scroll(wparam);
      return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(top_ - static_cast<short>(HIWORD(wparam)) / 120 * 3);
      return 0;

    case TVM_INSERTITEMA:
      return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCTA*>(lparam)));
    case TVM_DELETEITEM:
      return Delete(reinterpret_cast<HTREEITEM>(lparam));
    case TVM_EXPAND:
      return Expand(From(reinterpret_cast<HTREEITEM>(lparam)), static_cast<UINT>(wparam), false);
    case TVM_GETITEMRECT:
      return GetItemRect(wparam != 0, reinterpret_cast<RECT*>(lparam));
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(nodes_.size());
    case TVM_GETINDENT:
      return indent_;
    case TVM_SETINDENT:
      indent_ = std::max(4, static_cast<int>(wparam));
      Invalidate();
      return 0;
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(HandleOf(Next(static_cast<UINT>(wparam), reinterpret_cast<HTREEITEM>(lparam))));
    case TVM_SELECTITEM:
      return SelectItem(static_cast<UINT>(wparam), reinterpret_cast<HTREEITEM>(lparam));
    case TVM_GETITEMA:
      return GetItem(reinterpret_cast<TVITEMA*>(lparam));
    case TVM_SETITEMA:
      return SetItem(reinterpret_cast<const TVITEMA*>(lparam));
    case TVM_GETVISIBLECOUNT:
      return PageRows();
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lparam);
      if (!info) return 0;
      info->hItem = HandleOf(HitTest(info->pt, &info->flags));
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN:
      return SortChildren(reinterpret_cast<HTREEITEM>(lparam), wparam != 0);
    case TVM_ENSUREVISIBLE:
      return EnsureVisible(From(reinterpret_cast<HTREEITEM>(lparam)));
    case TVM_SETITEMHEIGHT: {
      // -1 goes back to the font's height; below 1 is 1; an odd height is rounded
      // down to even unless TVS_NONEVENHEIGHT (a height of 1 stays 1, never 0).
      const int previous = ItemHeight();
      int height = static_cast<int>(static_cast<short>(LOWORD(wparam)));
      if (height == -1) {
        height = 0;
      } else {
        height = std::max(1, height);
        if ((height & 1) && height > 1 && !(Style() & TVS_NONEVENHEIGHT)) --height;
      }
      item_height_ = height;
      Changed();
      return previous;
    }
    case TVM_GETITEMHEIGHT:
      return ItemHeight();
    case TVM_SETBKCOLOR:
      return SwapColor(back_, static_cast<COLORREF>(lparam));
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(back_));
    case TVM_SETTEXTCOLOR:
      return SwapColor(text_color_, static_cast<COLORREF>(lparam));
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(text_color_));
    default:
      return DefWindowProcA(window(), message, wparam, lparam);
  }
}

void TreeView::ButtonDown(POINT p) {
  if (!HasFocus()) {
    SetFocus(window());
    if (!Alive()) return;
  }
  UINT flags = 0;
  Node* hit = HitTest(p, &flags);
  if (hit && flags == TVHT_ONITEMBUTTON) {
    Expand(hit, TVE_TOGGLE, true);
    return;
  }
  const bool onItem = hit && (flags == TVHT_ONITEMLABEL || (Style() & TVS_FULLROWSELECT));
  pressed_ = onItem ? hit->id : 0;
  pressing_ = true;
  SetCapture(window());
}

void TreeView::ButtonUp() {
  if (!pressing_) return;
  pressing_ = false;
  const uintptr_t pressed = pressed_;
  pressed_ = 0;
  if (GetCapture() == window()) ReleaseCapture();
  if (Notify(NM_CLICK) || !Alive()) return;
  if (Node* node = From(reinterpret_cast<HTREEITEM>(pressed))) Select(node, TVC_BYMOUSE);
}

void TreeView::DoubleClick(POINT p) {
  if (Notify(NM_DBLCLK) || !Alive()) return;
  UINT flags = 0;
  Node* hit = HitTest(p, &flags);
  if (hit && (flags == TVHT_ONITEMLABEL || flags == TVHT_ONITEMBUTTON)) Expand(hit, TVE_TOGGLE, true);
}

void TreeView::Key(UINT vk) {
  const auto& rows = Rows();
  if (rows.empty()) return;
  const int row = caret_ ? RowOf(caret_) : -1;
  Node* target = nullptr;
  switch (vk) {
    case VK_UP:
      target = row > 0 ? rows[static_cast<size_t>(row - 1)] : (row < 0 ? rows.front() : nullptr);
      break;
    case VK_DOWN:
      target = row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row + 1)] : nullptr;
      break;
    case VK_HOME:
      target = rows.front();
      break;
    case VK_END:
      target = rows.back();
      break;
    case VK_PRIOR:
      target = rows[static_cast<size_t>(std::max(0, row - std::max(1, PageRows() - 1)))];
      break;
    case VK_NEXT:
      target = rows[static_cast<size_t>(
          std::min<int>(static_cast<int>(rows.size()) - 1, std::max(row, 0) + std::max(1, PageRows() - 1)))];
      break;
    case VK_LEFT:
      if (!caret_) return;
      if (caret_->Expanded() && caret_->HasChildren()) {
        Expand(caret_, TVE_COLLAPSE, true);
        return;
      }
      target = caret_->parent != &root_ ? caret_->parent : nullptr;
      break;
    case VK_RIGHT:
      if (!caret_ || !caret_->HasChildren()) return;
      if (!caret_->Expanded()) {
        Expand(caret_, TVE_EXPAND, true);
        return;
      }
      target = caret_->first;
      break;
    case VK_RETURN:
      Notify(NM_RETURN);
      return;
    default:
      return;
  }
  if (target) Select(target, TVC_BYKEYBOARD);
}

}  // namespace comctl::treeview

namespace comctl {

bool RegisterTreeViewClass() {
  return RegisterControlClass(WC_TREEVIEWA, ControlProc<treeview::TreeView>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
