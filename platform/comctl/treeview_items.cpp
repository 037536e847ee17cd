// The tree view's items: the handle table and the links between items, inserting,
// deleting, reading and changing them, expansion, the caret and the drop target,
// and sorting.
#include "comctl/treeview.h"

namespace comctl::treeview {

namespace {

// Puts node right behind after, or in front of all children when after is null; after must already
// be a child of parent. Callers must follow with Changed, since nothing here marks the rows stale.
void Link(Node* parent, Node* after, Node* node) {
  node->parent = parent;
  node->prev = after;
  node->next = after ? after->next : parent->first;
  if (node->next) node->next->prev = node;
  else parent->last = node;
  if (after) after->next = node;
  else parent->first = node;
}

// Leaves the node's parent pointer and its own children alone, so a whole subtree comes off in one
// piece.
void Unlink(Node* node) {
  Node* parent = node->parent;
  if (node->prev) node->prev->next = node->next;
  else parent->first = node->next;
  if (node->next) node->next->prev = node->prev;
  else parent->last = node->prev;
  node->prev = node->next = nullptr;
}

// Copies just the fields the mask names, so the rest keep their defaults in Insert and their old
// values in SetItem.
void Apply(Node& node, const TVITEMA& in) {
  if (in.mask & TVIF_TEXT) node.text = TextFrom(in.pszText);
  if (in.mask & TVIF_IMAGE) node.image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) node.selected_image = in.iSelectedImage;
  if (in.mask & TVIF_PARAM) node.param = in.lParam;
  if (in.mask & TVIF_CHILDREN) node.children = in.cChildren;
  // Bits outside stateMask survive: state 0x22 with stateMask 0x20 and a new state of 0 becomes
  // 0x02.
  if (in.mask & TVIF_STATE) node.state = (node.state & ~in.stateMask) | (in.state & in.stateMask);
}

}  // namespace

// A handle is the item's id, the key in nodes_, and not a pointer. Ids come from a counter, so a
// deleted item's handle finds nothing instead of a freed node; code that notifies the parent
// relies on this to look its item up again.
Node* TreeView::From(HTREEITEM item) const {
  const auto it = nodes_.find(reinterpret_cast<uintptr_t>(item));
  return it == nodes_.end() ? nullptr : it->second.get();
}

// A parent named in a request: the root for null or TVI_ROOT.
Node* TreeView::ParentFrom(HTREEITEM item) {
  if (!item || item == TVI_ROOT) return &root_;
  return From(item);
}

int TreeView::Depth(const Node* node) const {
  int depth = 0;
  for (const Node* p = node->parent; p && p != &root_; p = p->parent) ++depth;
  return depth;
}

// An item counts as its own ancestor. Delete needs that for a caret on the deleted item itself;
// Expand and Reset rule the case out separately.
bool TreeView::IsAncestor(const Node* ancestor, const Node* node) const {
  for (const Node* p = node; p; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

// The rows: the items whose ancestors are all expanded, in order.
const std::vector<Node*>& TreeView::Rows() const {
  if (rows_dirty_) {
    rows_.clear();
    std::vector<Node*> stack;
    // Children are pushed last to first so that the first is popped next. With an expanded A
    // holding B and C, followed by D, the stack starts as D, A; popping A pushes C and B, and the
    // rows come out A, B, C, D.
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

int TreeView::RowOf(const Node* node) const {
  const auto& rows = Rows();
  const auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

void TreeView::Changed() {
  // Must come before UpdateScrollBar, which works from Rows(). The cached rows are raw pointers,
  // so a removal that skipped this would leave freed nodes among them.
  rows_dirty_ = true;
  UpdateScrollBar();
  Invalidate();
}

HTREEITEM TreeView::Insert(const TVINSERTSTRUCTA* in) {
  if (!in) return nullptr;
  Node* parent = ParentFrom(in->hParent);
  if (!parent) return nullptr;
  auto node = std::make_unique<Node>();
  // Has to match the key given to emplace below. The counter moves on only there, so a refused
  // insert uses up no id.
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
    // Stops at the first sibling that sorts after the new text, so equal texts keep insertion
    // order: Fig goes between Apple and Pear. This expects siblings that are already sorted.
    for (Node* c = parent->first; c && CompareNoCase(c->text, node->text) <= 0; c = c->next) after = c;
  } else {
    after = From(where);
    // A sibling under another parent is refused, because Link would tie the two child lists
    // together.
    if (!after || after->parent != parent) return nullptr;
  }
  Node* raw = node.get();
  nodes_.emplace(next_id_++, std::move(node));
  Link(parent, after, raw);
  Changed();
  return HandleOf(raw);
}

// pszText points into the node's own string, so it holds only while the node and its text stay
// unchanged. A null node gives an all-zero item.
void TreeView::FillItem(TVITEMA& out, const Node* node) const {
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

LRESULT TreeView::TreeNotify(UINT code, UINT action, const Node* oldNode, const Node* newNode) {
  NMTREEVIEWA info{};
  info.action = action;
  FillItem(info.itemOld, oldNode);
  FillItem(info.itemNew, newNode);
  GetCursorPos(&info.ptDrag);
  ScreenToClient(window(), &info.ptDrag);
  return Notify(code, &info.hdr);
}

// Removes a subtree: out of the tree and the handle table first, so nothing can
// reach it any more, then one TVN_DELETEITEMA for each item, children first.
void TreeView::Remove(Node* top) {
  std::vector<Node*> order;
  std::vector<Node*> stack{top};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Parents land in this list before their children, and the loop below reads it backwards. For
    // A with children B and C it holds A, C, B, so the deletions are reported as B, C, A.
    order.push_back(n);
    for (Node* c = n->first; c; c = c->next) stack.push_back(c);
  }
  Unlink(top);
  // Ownership moves here so that the nodes outlive their table entries: the notification loop can
  // still read them while their handles already find nothing.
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
    // The handler may have destroyed the control, so no member is touched after this. The nodes
    // are freed with the local vector.
    if (!Alive()) return;
  }
}

LRESULT TreeView::Delete(HTREEITEM item) {
  if (!item || item == TVI_ROOT) {
    // Noted first because the caret is dropped without a report, and the change is announced once
    // after all items are gone.
    const bool hadCaret = caret_ != nullptr;
    caret_ = nullptr;
    while (root_.first && Alive()) Remove(root_.first);
    if (hadCaret && Alive()) TreeNotify(TVN_SELCHANGEDA, TVC_UNKNOWN, nullptr, nullptr);
    top_ = 0;
    return TRUE;
  }
  Node* node = From(item);
  if (!node) return FALSE;
  // The caret moves out of a deleted subtree: to the next item beside it, else the
  // one before, else the parent.
  Node* successor = nullptr;
  if (caret_ && IsAncestor(node, caret_)) {
    // With siblings A, B, C, deleting B picks C and deleting C picks B. The choice must precede
    // Remove, which clears the node's sibling links.
    successor = node->next ? node->next : node->prev ? node->prev : (node->parent != &root_ ? node->parent : nullptr);
    caret_ = nullptr;
    // Kept as an id because the handlers that run inside Remove may delete the successor too; the
    // change is then reported with no new item.
    const uintptr_t successorId = successor ? successor->id : 0;
    Remove(node);
    if (!Alive()) return TRUE;
    successor = From(reinterpret_cast<HTREEITEM>(successorId));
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
LRESULT TreeView::Expand(Node* node, UINT code, bool byUser) {
  if (!node) return FALSE;
  // TVE_TOGGLE is the collapse and expand bits together, so as a mask it strips flags such as
  // TVE_COLLAPSERESET.
  const UINT action = code & TVE_TOGGLE;
  if (action == 0) return FALSE;
  const bool expanded = node->Expanded();
  const bool expand = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
  if (!node->HasChildren()) return FALSE;
  if (expand == expanded) {
    // An item that is already collapsed can still be told to drop its children.
    if (!expand && (code & TVE_COLLAPSERESET)) Reset(node);
    return expand ? TRUE : FALSE;
  }
  const UINT notifyAction = expand ? TVE_EXPAND : TVE_COLLAPSE;
  const bool notify = byUser || !(node->state & TVIS_EXPANDEDONCE);
  const uintptr_t id = node->id;
  if (notify) {
    // A non-zero answer vetoes the change. The handler may also delete the item, hence the new
    // lookup by id.
    if (TreeNotify(TVN_ITEMEXPANDINGA, notifyAction, nullptr, node) || !Alive()) return FALSE;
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
    TreeNotify(TVN_ITEMEXPANDEDA, notifyAction, nullptr, node);
    if (!Alive() || !(node = From(reinterpret_cast<HTREEITEM>(id)))) return TRUE;
  }
  // A caret hidden by the collapse moves up to the collapsed item.
  if (!expand && caret_ && caret_ != node && IsAncestor(node, caret_)) Select(node, TVC_UNKNOWN);
  return TRUE;
}

// TVE_COLLAPSERESET: the children go, and the item counts as never expanded. A
// caret among the children moves to the item.
void TreeView::Reset(Node* node) {
  const uintptr_t id = node->id;
  // Asked before the removals, because Remove sets caret_ to null.
  const bool hadCaret = caret_ && caret_ != node && IsAncestor(node, caret_);
  // With this bit gone the next TVM_EXPAND notifies again, which gives the parent a chance to
  // refill the item.
  node->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
  while (Alive() && (node = From(reinterpret_cast<HTREEITEM>(id))) && node->first) Remove(node->first);
  if (hadCaret && Alive() && (node = From(reinterpret_cast<HTREEITEM>(id)))) Select(node, TVC_UNKNOWN);
}

// Makes an item the caret, expanding what hides it.
bool TreeView::Select(Node* node, UINT action) {
  if (node == caret_) return true;
  const uintptr_t id = node ? node->id : 0;
  if (TreeNotify(TVN_SELCHANGINGA, action, caret_, node) || !Alive()) return false;
  node = id ? From(reinterpret_cast<HTREEITEM>(id)) : nullptr;
  if (id && !node) return false;
  // Read after the notification, since its handler may have moved the caret.
  Node* old = caret_;
  if (old) {
    old->state &= ~static_cast<UINT>(TVIS_SELECTED);
    InvalidateNode(old);
  }
  caret_ = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    // InvalidateNode does nothing for an item without a row, so what hides the item is expanded
    // first.
    ShowNode(node);
    InvalidateNode(node);
  }
  TreeNotify(TVN_SELCHANGEDA, action, old, node);
  return true;
}

// Expands the item's ancestors (quietly, as TVM_EXPAND would) and scrolls it into
// view. True when it only had to scroll.
bool TreeView::ShowNode(Node* node) {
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
  // The row is -1 if the parent refused to let an ancestor expand. ScrollIntoView has to stand
  // before the expanded test, or short-circuiting would skip the scroll after an expansion.
  return row >= 0 && ScrollIntoView(row) && !expanded;
}

LRESULT TreeView::EnsureVisible(Node* node) {
  if (!node) return FALSE;
  return ShowNode(node) ? TRUE : FALSE;
}

LRESULT TreeView::SelectItem(UINT code, HTREEITEM item) {
  Node* node = From(item);
  // A null item is a valid request to clear the caret or drop target; a handle that finds nothing
  // is refused.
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

Node* TreeView::Next(UINT code, HTREEITEM item) const {
  Node* node = From(item);
  const auto& rows = Rows();
  switch (code) {
    case TVGN_ROOT:
      return root_.first;
    case TVGN_NEXT:
      return node ? node->next : nullptr;
    case TVGN_PREVIOUS:
      return node ? node->prev : nullptr;
    case TVGN_PARENT:
      // The hidden root_ is not handed out, so a top-level item reports no parent.
      return node && node->parent != &root_ ? node->parent : nullptr;
    case TVGN_CHILD:
      if (!item || item == TVI_ROOT) return root_.first;
      return node ? node->first : nullptr;
    case TVGN_FIRSTVISIBLE:
      return top_ < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(top_)] : nullptr;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      // An item under a collapsed ancestor has no row and therefore no visible neighbours.
      const int row = node ? RowOf(node) : -1;
      if (row < 0) return nullptr;
      const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(next)] : nullptr;
    }
    case TVGN_DROPHILITE:
      return drop_;
    case TVGN_CARET:
      return caret_;
    case TVGN_LASTVISIBLE:
      // The last row of the whole tree, even when it is scrolled out of view.
      return rows.empty() ? nullptr : rows.back();
    default:
      return nullptr;
  }
}

LRESULT TreeView::GetItem(TVITEMA* out) const {
  if (!out) return FALSE;
  const Node* node = From(out->hItem);
  if (!node) return FALSE;
  if (out->mask & TVIF_TEXT) CopyText(node->text, out->pszText, out->cchTextMax);
  if (out->mask & TVIF_IMAGE) out->iImage = node->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = node->selected_image;
  if (out->mask & TVIF_PARAM) out->lParam = node->param;
  if (out->mask & TVIF_STATE) out->state = node->state & out->stateMask;
  if (out->mask & TVIF_CHILDREN)
    out->cChildren = node->children == kAutoChildren ? (node->first ? 1 : 0) : node->children;
  return TRUE;
}

LRESULT TreeView::SetItem(const TVITEMA* in) {
  if (!in) return FALSE;
  Node* node = From(in->hItem);
  if (!node) return FALSE;
  Apply(*node, *in);
  if ((in->mask & TVIF_STATE) && (in->stateMask & TVIS_BOLD)) MeasureFont();
  Changed();
  return TRUE;
}

LRESULT TreeView::SortChildren(HTREEITEM item, bool recurse) {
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
    // The list is emptied first because Link with a null after takes parent->first as the next
    // neighbour and would chain the old order on behind.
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

LRESULT TreeView::GetItemRect(bool textOnly, RECT* inout) const {
  if (!inout) return FALSE;
  HTREEITEM item = nullptr;
  // The request passes the item handle in the first bytes of the rectangle that receives the
  // answer, so it must be read before the result is written.
  std::memcpy(&item, inout, sizeof(item));
  const Node* node = From(item);
  if (!node) return FALSE;
  const int row = RowOf(node);
  if (row < 0) return FALSE;
  *inout = textOnly ? LabelRect(node, row) : RowRect(row);
  return TRUE;
}

LRESULT TreeView::SwapColor(COLORREF& slot, COLORREF color) {
  const COLORREF previous = slot;
  slot = color;
  Invalidate();
  // Going through LONG sign-extends the value, so CLR_NONE comes back as -1 in 64-bit builds as
  // well.
  return static_cast<LRESULT>(static_cast<LONG>(previous));
}

}  // namespace comctl::treeview
