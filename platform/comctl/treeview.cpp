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
#include <cctype>
#include <memory>
#include <unordered_map>
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kDefaultIndent = 19;
constexpr int kLabelInset = 2;
constexpr int kButtonHalf = 4;  // the button box is 9 x 9 around its centre
constexpr int kAutoChildren = -2;

struct Node {
  uintptr_t id = 0;
  Node* parent = nullptr;
  Node* first = nullptr;
  Node* last = nullptr;
  Node* prev = nullptr;
  Node* next = nullptr;
  std::string text;
  int image = 0;
  int selected_image = 0;
  int children = kAutoChildren;  // the TVIF_CHILDREN value, or kAutoChildren
  LPARAM param = 0;
  UINT state = 0;

  bool HasChildren() const { return children == kAutoChildren ? first != nullptr : children != 0; }
  bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
};

class TreeView final : public Control {
 public:
  explicit TreeView(HWND window) : Control(window) {}
  ~TreeView() {
    if (bold_) DeleteObject(bold_);
  }

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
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
        const int previous = ItemHeight();
        const int height = static_cast<int>(static_cast<short>(LOWORD(wparam)));
        item_height_ = height < 1 ? 0 : height;
        Changed();
        return previous;
      }
      case TVM_GETITEMHEIGHT:
        return ItemHeight();
      case TVM_SETBKCOLOR: return SwapColor(back_, static_cast<COLORREF>(lparam));
      case TVM_GETBKCOLOR: return static_cast<LRESULT>(static_cast<LONG>(back_));
      case TVM_SETTEXTCOLOR: return SwapColor(text_color_, static_cast<COLORREF>(lparam));
      case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(static_cast<LONG>(text_color_));
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  // ---------------------------------------------------------------------------
  // Handles and the shape of the tree.

  static HTREEITEM HandleOf(const Node* node) { return node ? reinterpret_cast<HTREEITEM>(node->id) : nullptr; }

  Node* From(HTREEITEM item) const {
    const auto it = nodes_.find(reinterpret_cast<uintptr_t>(item));
    return it == nodes_.end() ? nullptr : it->second.get();
  }

  // A parent named in a request: the root for null or TVI_ROOT.
  Node* ParentFrom(HTREEITEM item) {
    if (!item || item == TVI_ROOT) return &root_;
    return From(item);
  }

  int Depth(const Node* node) const {
    int depth = 0;
    for (const Node* p = node->parent; p && p != &root_; p = p->parent) ++depth;
    return depth;
  }

  bool IsAncestor(const Node* ancestor, const Node* node) const {
    for (const Node* p = node; p; p = p->parent) {
      if (p == ancestor) return true;
    }
    return false;
  }

  static void Link(Node* parent, Node* after, Node* node) {
    node->parent = parent;
    node->prev = after;
    node->next = after ? after->next : parent->first;
    if (node->next) node->next->prev = node; else parent->last = node;
    if (after) after->next = node; else parent->first = node;
  }

  static void Unlink(Node* node) {
    Node* parent = node->parent;
    if (node->prev) node->prev->next = node->next; else parent->first = node->next;
    if (node->next) node->next->prev = node->prev; else parent->last = node->prev;
    node->prev = node->next = nullptr;
  }

  // The rows: the items whose ancestors are all expanded, in order.
  const std::vector<Node*>& Rows() const {
    if (rows_dirty_) {
      rows_.clear();
      std::vector<Node*> stack;
      for (Node* n = root_.last; n; n = n->prev) stack.push_back(n);
      while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        rows_.push_back(n);
        if (n->Expanded()) {
          for (Node* c = n->last; c; c = c->prev) stack.push_back(c);
        }
      }
      rows_dirty_ = false;
    }
    return rows_;
  }

  int RowOf(const Node* node) const {
    const auto& rows = Rows();
    const auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }

  void Changed() {
    rows_dirty_ = true;
    UpdateScrollBar();
    Invalidate();
  }

  // ---------------------------------------------------------------------------
  // Geometry.

  int ItemHeight() const { return item_height_ > 0 ? item_height_ : std::max(text_height_ + 3, 16); }
  int PageRows() const { return std::max(0, static_cast<int>(Client().bottom) / ItemHeight()); }
  int RootLevels() const {
    const DWORD style = Style();
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0;
  }
  int LevelLeft(int depth) const { return (depth + RootLevels()) * indent_; }

  int TextWidthOf(const Node* node) const {
    return TextWidth((node->state & TVIS_BOLD) && bold_ ? bold_ : font_, node->text);
  }

  RECT RowRect(int row) const {
    const int top = (row - top_) * ItemHeight();
    return RECT{0, top, Client().right, top + ItemHeight()};
  }

  RECT LabelRect(const Node* node, int row) const {
    const RECT r = RowRect(row);
    const int left = LevelLeft(Depth(node));
    return RECT{left, r.top, left + TextWidthOf(node) + 2 * kLabelInset, r.bottom};
  }

  bool ShowsButton(const Node* node) const {
    return (Style() & TVS_HASBUTTONS) && node->HasChildren() && (Depth(node) > 0 || RootLevels() > 0);
  }

  RECT ButtonRect(const Node* node, int row) const {
    const RECT r = RowRect(row);
    const int cx = LevelLeft(Depth(node)) - indent_ / 2;
    const int cy = (r.top + r.bottom) / 2;
    return RECT{cx - kButtonHalf, cy - kButtonHalf, cx + kButtonHalf + 1, cy + kButtonHalf + 1};
  }

  Node* HitTest(POINT p, UINT* flags) const {
    const RECT client = Client();
    UINT f = 0;
    Node* hit = nullptr;
    if (p.y < 0) f = TVHT_ABOVE;
    else if (p.y >= client.bottom) f = TVHT_BELOW;
    else if (p.x < 0) f = TVHT_TOLEFT;
    else if (p.x >= client.right) f = TVHT_TORIGHT;
    if (!f) {
      const int row = top_ + p.y / ItemHeight();
      const auto& rows = Rows();
      if (row < 0 || row >= static_cast<int>(rows.size())) {
        f = TVHT_NOWHERE;
      } else {
        hit = rows[static_cast<size_t>(row)];
        const RECT label = LabelRect(hit, row);
        RECT button = ButtonRect(hit, row);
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

  // ---------------------------------------------------------------------------
  // Scrolling, by rows.

  int MaxTop() const { return std::max(0, static_cast<int>(Rows().size()) - PageRows()); }

  void UpdateScrollBar() {
    if (updating_bar_) return;
    updating_bar_ = true;
    top_ = std::clamp(top_, 0, MaxTop());
    const int rows = static_cast<int>(Rows().size());
    const int page = PageRows();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = rows > page ? rows - 1 : 0;
    info.nPage = rows > page ? static_cast<UINT>(page) : 0;
    info.nPos = top_;
    SetScrollInfo(window(), SB_VERT, &info, TRUE);
    updating_bar_ = false;
  }

  void ScrollTo(int top) {
    top = std::clamp(top, 0, MaxTop());
    if (top == top_) return;
    top_ = top;
    UpdateScrollBar();
    Invalidate();
  }

  void Scroll(WPARAM wparam) {
    const int page = std::max(1, PageRows() - 1);
    switch (LOWORD(wparam)) {
      case SB_LINEUP: ScrollTo(top_ - 1); break;
      case SB_LINEDOWN: ScrollTo(top_ + 1); break;
      case SB_PAGEUP: ScrollTo(top_ - page); break;
      case SB_PAGEDOWN: ScrollTo(top_ + page); break;
      case SB_TOP: ScrollTo(0); break;
      case SB_BOTTOM: ScrollTo(MaxTop()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        ScrollTo(GetScrollInfo(window(), SB_VERT, &info) ? info.nTrackPos : HIWORD(wparam));
        break;
      }
      default: break;
    }
  }

  // Brings a row into view; true if that scrolled.
  bool ScrollIntoView(int row) {
    const int before = top_;
    if (row < top_) ScrollTo(row);
    else if (row >= top_ + std::max(1, PageRows())) ScrollTo(row - std::max(1, PageRows()) + 1);
    return top_ != before;
  }

  // ---------------------------------------------------------------------------
  // Items.

  static void Apply(Node& node, const TVITEMA& in) {
    if (in.mask & TVIF_TEXT) node.text = TextFrom(in.pszText);
    if (in.mask & TVIF_IMAGE) node.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) node.selected_image = in.iSelectedImage;
    if (in.mask & TVIF_PARAM) node.param = in.lParam;
    if (in.mask & TVIF_CHILDREN) node.children = in.cChildren;
    if (in.mask & TVIF_STATE) node.state = (node.state & ~in.stateMask) | (in.state & in.stateMask);
  }

  HTREEITEM Insert(const TVINSERTSTRUCTA* in) {
    if (!in) return nullptr;
    Node* parent = ParentFrom(in->hParent);
    if (!parent) return nullptr;
    auto node = std::make_unique<Node>();
    node->id = next_id_;
    Apply(*node, in->item);
    Node* after = nullptr;
    const HTREEITEM where = in->hInsertAfter;
    if (where == TVI_FIRST) {
      after = nullptr;
    } else if (where == TVI_LAST || !where) {
      after = parent->last;
    } else if (where == TVI_SORT) {
      after = nullptr;
      for (Node* c = parent->first; c && CompareNoCase(c->text, node->text) <= 0; c = c->next) after = c;
    } else {
      after = From(where);
      if (!after || after->parent != parent) return nullptr;
    }
    Node* raw = node.get();
    nodes_.emplace(next_id_++, std::move(node));
    Link(parent, after, raw);
    Changed();
    return HandleOf(raw);
  }

  void FillItem(TVITEMA& out, const Node* node) const {
    out = TVITEMA{};
    if (!node) return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT;
    out.hItem = HandleOf(node);
    out.state = node->state;
    out.stateMask = ~0u;
    out.lParam = node->param;
    out.pszText = const_cast<LPSTR>(node->text.c_str());
    out.cchTextMax = static_cast<int>(node->text.size() + 1);
  }

  LRESULT TreeNotify(UINT code, UINT action, const Node* old_node, const Node* new_node) {
    NMTREEVIEWA info{};
    info.action = action;
    FillItem(info.itemOld, old_node);
    FillItem(info.itemNew, new_node);
    GetCursorPos(&info.ptDrag);
    ScreenToClient(window(), &info.ptDrag);
    return Notify(code, &info.hdr);
  }

  // Removes a subtree: out of the tree and the handle table first, so nothing can
  // reach it any more, then one TVN_DELETEITEMA for each item, children first.
  void Remove(Node* top) {
    std::vector<Node*> order;
    std::vector<Node*> stack{top};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      order.push_back(n);
      for (Node* c = n->first; c; c = c->next) stack.push_back(c);
    }
    Unlink(top);
    std::vector<std::unique_ptr<Node>> owned;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      auto found = nodes_.find((*it)->id);
      if (found == nodes_.end()) continue;
      owned.push_back(std::move(found->second));
      nodes_.erase(found);
      if (drop_ == *it) drop_ = nullptr;
      if (caret_ == *it) caret_ = nullptr;
      if (pressed_ == (*it)->id) pressed_ = 0;
    }
    Changed();
    for (const auto& n : owned) {
      NMTREEVIEWA info{};
      info.action = 0;
      info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
      info.itemOld.hItem = HandleOf(n.get());
      info.itemOld.lParam = n->param;
      Notify(TVN_DELETEITEMA, &info.hdr);
      if (!Alive()) return;
    }
  }

  LRESULT Delete(HTREEITEM item) {
    if (!item || item == TVI_ROOT) {
      const bool had_caret = caret_ != nullptr;
      caret_ = nullptr;
      while (root_.first && Alive()) Remove(root_.first);
      if (had_caret && Alive()) TreeNotify(TVN_SELCHANGEDA, TVC_UNKNOWN, nullptr, nullptr);
      top_ = 0;
      return TRUE;
    }
    Node* node = From(item);
    if (!node) return FALSE;
    // The caret moves out of a deleted subtree: to the next item beside it, else the
    // one before, else the parent.
    Node* successor = nullptr;
    if (caret_ && IsAncestor(node, caret_)) {
      successor = node->next ? node->next : node->prev ? node->prev : (node->parent != &root_ ? node->parent : nullptr);
      caret_ = nullptr;
      const uintptr_t successor_id = successor ? successor->id : 0;
      Remove(node);
      if (!Alive()) return TRUE;
      successor = From(reinterpret_cast<HTREEITEM>(successor_id));
      if (successor) {
        Select(successor, TVC_UNKNOWN);
      } else {
        TreeNotify(TVN_SELCHANGEDA, TVC_UNKNOWN, nullptr, nullptr);
      }
      return TRUE;
    }
    Remove(node);
    return TRUE;
  }

  // Expands or collapses. `by_user` (mouse, keyboard) always notifies; TVM_EXPAND
  // notifies only while the item has never been expanded.
  LRESULT Expand(Node* node, UINT code, bool by_user) {
    if (!node) return FALSE;
    const UINT action = code & TVE_TOGGLE;
    if (action == 0) return FALSE;
    const bool expanded = node->Expanded();
    const bool expand = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
    if (!node->HasChildren()) return FALSE;
    if (expand == expanded) {
      if (!expand && (code & TVE_COLLAPSERESET)) Reset(node);
      return expand ? TRUE : FALSE;
    }
    const UINT notify_action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    const bool notify = by_user || !(node->state & TVIS_EXPANDEDONCE);
    const uintptr_t id = node->id;
    if (notify) {
      if (TreeNotify(TVN_ITEMEXPANDINGA, notify_action, nullptr, node) || !Alive()) return FALSE;
      node = From(reinterpret_cast<HTREEITEM>(id));
      if (!node) return FALSE;
    }
    if (expand) {
      node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
      node->state &= ~static_cast<UINT>(TVIS_EXPANDED);
      if (code & TVE_COLLAPSERESET) {
        Reset(node);
        if (!Alive() || !(node = From(reinterpret_cast<HTREEITEM>(id)))) return TRUE;
      }
    }
    Changed();
    if (notify) {
      TreeNotify(TVN_ITEMEXPANDEDA, notify_action, nullptr, node);
      if (!Alive() || !(node = From(reinterpret_cast<HTREEITEM>(id)))) return TRUE;
    }
    // A caret hidden by the collapse moves up to the collapsed item.
    if (!expand && caret_ && caret_ != node && IsAncestor(node, caret_)) Select(node, TVC_UNKNOWN);
    return TRUE;
  }

  // TVE_COLLAPSERESET: the children go, and the item counts as never expanded. A
  // caret among the children moves to the item.
  void Reset(Node* node) {
    const uintptr_t id = node->id;
    const bool had_caret = caret_ && caret_ != node && IsAncestor(node, caret_);
    node->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
    while (Alive() && (node = From(reinterpret_cast<HTREEITEM>(id))) && node->first) Remove(node->first);
    if (had_caret && Alive() && (node = From(reinterpret_cast<HTREEITEM>(id)))) Select(node, TVC_UNKNOWN);
  }

  // Makes an item the caret, expanding what hides it.
  bool Select(Node* node, UINT action) {
    if (node == caret_) return true;
    const uintptr_t id = node ? node->id : 0;
    if (TreeNotify(TVN_SELCHANGINGA, action, caret_, node) || !Alive()) return false;
    node = id ? From(reinterpret_cast<HTREEITEM>(id)) : nullptr;
    if (id && !node) return false;
    Node* old = caret_;
    if (old) {
      old->state &= ~static_cast<UINT>(TVIS_SELECTED);
      InvalidateNode(old);
    }
    caret_ = node;
    if (node) {
      node->state |= TVIS_SELECTED;
      ShowNode(node);
      InvalidateNode(node);
    }
    TreeNotify(TVN_SELCHANGEDA, action, old, node);
    return true;
  }

  // Expands the item's ancestors (quietly, as TVM_EXPAND would) and scrolls it into
  // view. True when it only had to scroll.
  bool ShowNode(Node* node) {
    bool expanded = false;
    std::vector<Node*> ancestors;
    for (Node* p = node->parent; p && p != &root_; p = p->parent) ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
      if (!(*it)->Expanded()) {
        Expand(*it, TVE_EXPAND, false);
        if (!Alive()) return false;
        expanded = true;
      }
    }
    const int row = RowOf(node);
    return row >= 0 && ScrollIntoView(row) && !expanded;
  }

  LRESULT EnsureVisible(Node* node) {
    if (!node) return FALSE;
    return ShowNode(node) ? TRUE : FALSE;
  }

  LRESULT SelectItem(UINT code, HTREEITEM item) {
    Node* node = From(item);
    if (item && !node) return FALSE;
    switch (code & 0xFF) {
      case TVGN_CARET:
        return Select(node, TVC_UNKNOWN) ? TRUE : FALSE;
      case TVGN_DROPHILITE:
        if (drop_) {
          drop_->state &= ~static_cast<UINT>(TVIS_DROPHILITED);
          InvalidateNode(drop_);
        }
        drop_ = node;
        if (node) {
          node->state |= TVIS_DROPHILITED;
          InvalidateNode(node);
        }
        return TRUE;
      case TVGN_FIRSTVISIBLE: {
        if (!node) return FALSE;
        ShowNode(node);
        const int row = RowOf(node);
        if (row >= 0) ScrollTo(row);
        return TRUE;
      }
      default:
        return FALSE;
    }
  }

  Node* Next(UINT code, HTREEITEM item) const {
    Node* node = From(item);
    const auto& rows = Rows();
    switch (code) {
      case TVGN_ROOT: return root_.first;
      case TVGN_NEXT: return node ? node->next : nullptr;
      case TVGN_PREVIOUS: return node ? node->prev : nullptr;
      case TVGN_PARENT: return node && node->parent != &root_ ? node->parent : nullptr;
      case TVGN_CHILD:
        if (!item || item == TVI_ROOT) return root_.first;
        return node ? node->first : nullptr;
      case TVGN_FIRSTVISIBLE: return top_ < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(top_)] : nullptr;
      case TVGN_NEXTVISIBLE:
      case TVGN_PREVIOUSVISIBLE: {
        const int row = node ? RowOf(node) : -1;
        if (row < 0) return nullptr;
        const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(next)] : nullptr;
      }
      case TVGN_DROPHILITE: return drop_;
      case TVGN_CARET: return caret_;
      case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
      default: return nullptr;
    }
  }

  LRESULT GetItem(TVITEMA* out) const {
    if (!out) return FALSE;
    const Node* node = From(out->hItem);
    if (!node) return FALSE;
    if (out->mask & TVIF_TEXT) CopyText(node->text, out->pszText, out->cchTextMax);
    if (out->mask & TVIF_IMAGE) out->iImage = node->image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = node->selected_image;
    if (out->mask & TVIF_PARAM) out->lParam = node->param;
    if (out->mask & TVIF_STATE) out->state = node->state & out->stateMask;
    if (out->mask & TVIF_CHILDREN) out->cChildren = node->children == kAutoChildren ? (node->first ? 1 : 0) : node->children;
    return TRUE;
  }

  LRESULT SetItem(const TVITEMA* in) {
    if (!in) return FALSE;
    Node* node = From(in->hItem);
    if (!node) return FALSE;
    Apply(*node, *in);
    if ((in->mask & TVIF_STATE) && (in->stateMask & TVIS_BOLD)) MeasureFont();
    Changed();
    return TRUE;
  }

  LRESULT SortChildren(HTREEITEM item, bool recurse) {
    Node* parent = ParentFrom(item);
    if (!parent) return FALSE;
    std::vector<Node*> pending{parent};
    while (!pending.empty()) {
      Node* p = pending.back();
      pending.pop_back();
      std::vector<Node*> children;
      for (Node* c = p->first; c; c = c->next) children.push_back(c);
      std::stable_sort(children.begin(), children.end(),
                       [](const Node* a, const Node* b) { return CompareNoCase(a->text, b->text) < 0; });
      p->first = p->last = nullptr;
      Node* after = nullptr;
      for (Node* c : children) {
        Link(p, after, c);
        after = c;
        if (recurse && c->first) pending.push_back(c);
      }
    }
    Changed();
    return TRUE;
  }

  LRESULT GetItemRect(bool text_only, RECT* inout) const {
    if (!inout) return FALSE;
    HTREEITEM item = nullptr;
    std::memcpy(&item, inout, sizeof(item));
    const Node* node = From(item);
    if (!node) return FALSE;
    const int row = RowOf(node);
    if (row < 0) return FALSE;
    *inout = text_only ? LabelRect(node, row) : RowRect(row);
    return TRUE;
  }

  LRESULT SwapColor(COLORREF& slot, COLORREF color) {
    const COLORREF previous = slot;
    slot = color;
    Invalidate();
    return static_cast<LRESULT>(static_cast<LONG>(previous));
  }

  // ---------------------------------------------------------------------------
  // Input.

  void ButtonDown(POINT p) {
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
    const bool on_item = hit && (flags == TVHT_ONITEMLABEL || (Style() & TVS_FULLROWSELECT));
    pressed_ = on_item ? hit->id : 0;
    pressing_ = true;
    SetCapture(window());
  }

  void ButtonUp() {
    if (!pressing_) return;
    pressing_ = false;
    const uintptr_t pressed = pressed_;
    pressed_ = 0;
    if (GetCapture() == window()) ReleaseCapture();
    if (Notify(NM_CLICK) || !Alive()) return;
    if (Node* node = From(reinterpret_cast<HTREEITEM>(pressed))) Select(node, TVC_BYMOUSE);
  }

  void DoubleClick(POINT p) {
    if (Notify(NM_DBLCLK) || !Alive()) return;
    UINT flags = 0;
    Node* hit = HitTest(p, &flags);
    if (hit && (flags == TVHT_ONITEMLABEL || flags == TVHT_ONITEMBUTTON)) Expand(hit, TVE_TOGGLE, true);
  }

  void Key(UINT vk) {
    const auto& rows = Rows();
    if (rows.empty()) return;
    const int row = caret_ ? RowOf(caret_) : -1;
    Node* target = nullptr;
    switch (vk) {
      case VK_UP: target = row > 0 ? rows[static_cast<size_t>(row - 1)] : (row < 0 ? rows.front() : nullptr); break;
      case VK_DOWN: target = row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row + 1)] : nullptr; break;
      case VK_HOME: target = rows.front(); break;
      case VK_END: target = rows.back(); break;
      case VK_PRIOR: target = rows[static_cast<size_t>(std::max(0, row - std::max(1, PageRows() - 1)))]; break;
      case VK_NEXT:
        target = rows[static_cast<size_t>(std::min<int>(static_cast<int>(rows.size()) - 1, std::max(row, 0) + std::max(1, PageRows() - 1)))];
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

  // ---------------------------------------------------------------------------
  // Painting.

  void MeasureFont() {
    text_height_ = FontHeight(font_);
    if (bold_) DeleteObject(bold_);
    bold_ = nullptr;
    LOGFONTA lf{};
    if (GetObjectA(FontOrDefault(font_), sizeof(lf), &lf)) {
      lf.lfWeight = FW_BOLD;
      bold_ = CreateFontIndirectA(&lf);
    }
  }

  void InvalidateNode(const Node* node) const {
    if (!node) return;
    const int row = RowOf(node);
    if (row < 0) return;
    const RECT r = RowRect(row);
    Invalidate(&r);
  }

  static void Dots(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
    // Every other pixel, on the even sum of the coordinates, so lines of different
    // rows and levels line up into one dotted pattern.
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (((x + y) & 1) == 0) SetPixelV(dc, x, y, color);
      }
    }
  }

  void PaintLines(HDC dc, const Node* node, int row) const {
    const COLORREF color = GetSysColor(COLOR_BTNSHADOW);
    const RECT r = RowRect(row);
    const int depth = Depth(node);
    if (depth == 0 && RootLevels() == 0) return;
    const int cx = LevelLeft(depth) - indent_ / 2;
    const int cy = (r.top + r.bottom) / 2;
    Dots(dc, cx, cy, LevelLeft(depth), cy + 1, color);
    const bool above = node->prev || node->parent != &root_;
    if (above) Dots(dc, cx, r.top, cx + 1, cy, color);
    if (node->next) Dots(dc, cx, cy, cx + 1, r.bottom, color);
    // Lines of the ancestors that have more items below.
    int level = depth - 1;
    for (const Node* a = node->parent; a && a != &root_; a = a->parent, --level) {
      if (level == 0 && RootLevels() == 0) break;
      if (a->next) {
        const int x = LevelLeft(level) - indent_ / 2;
        Dots(dc, x, r.top, x + 1, r.bottom, color);
      }
    }
  }

  void PaintButton(HDC dc, const Node* node, int row) const {
    const RECT box = ButtonRect(node, row);
    FillSys(dc, box, COLOR_WINDOW);
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    Line(dc, cx - 2, cy, cx + 3, cy, sign);
    if (!node->Expanded()) Line(dc, cx, cy - 2, cx, cy + 3, sign);
  }

  void PaintRow(HDC dc, const Node* node, int row) const {
    const DWORD style = Style();
    if (style & TVS_HASLINES) PaintLines(dc, node, row);
    if (ShowsButton(node)) PaintButton(dc, node, row);
    const RECT label = LabelRect(node, row);
    const bool focused = HasFocus();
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

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillColor(dc, client, back_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : back_);
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    const auto& rows = Rows();
    const int last = std::min<int>(static_cast<int>(rows.size()), top_ + PageRows() + 1);
    for (int row = top_; row < last; ++row) {
      RECT r = RowRect(row), visible{};
      if (IntersectRect(&visible, &r, &paint.area())) PaintRow(dc, rows[static_cast<size_t>(row)], row);
    }
  }

  Node root_;
  std::unordered_map<uintptr_t, std::unique_ptr<Node>> nodes_;
  uintptr_t next_id_ = 1;
  Node* caret_ = nullptr;
  Node* drop_ = nullptr;
  mutable std::vector<Node*> rows_;
  mutable bool rows_dirty_ = true;
  HFONT font_ = nullptr;
  HFONT bold_ = nullptr;
  int text_height_ = 13;
  int item_height_ = 0;  // 0: from the font
  int indent_ = kDefaultIndent;
  int top_ = 0;
  uintptr_t pressed_ = 0;  // the item a click started on
  bool pressing_ = false;
  bool updating_bar_ = false;
  // CLR_NONE (-1) stands for the system colour, which is what the platform reports.
  COLORREF back_ = CLR_NONE;
  COLORREF text_color_ = CLR_NONE;
};

}  // namespace

bool RegisterTreeViewClass() {
  return RegisterControlClass(WC_TREEVIEWA, ControlProc<TreeView>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
