// The tree view's state, shared by the files of its work: treeview.cpp answers the
// messages and the mouse and keyboard; treeview_items.cpp keeps the items, the
// caret and the expansion; treeview_layout.cpp places and scrolls the rows;
// treeview_paint.cpp paints them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "comctl/comctl.h"

namespace comctl::treeview {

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

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  // ---------------------------------------------------------------------------
  // Handles and the shape of the tree.
  static HTREEITEM HandleOf(const Node* node) { return node ? reinterpret_cast<HTREEITEM>(node->id) : nullptr; }
  Node* From(HTREEITEM item) const;
  Node* ParentFrom(HTREEITEM item);
  int Depth(const Node* node) const;
  bool IsAncestor(const Node* ancestor, const Node* node) const;
  const std::vector<Node*>& Rows() const;
  int RowOf(const Node* node) const;
  void Changed();

  // ---------------------------------------------------------------------------
  // Geometry.
  int ItemHeight() const { return item_height_ > 0 ? item_height_ : std::max(text_height_ + 3, 16); }
  int PageRows() const { return std::max(0, static_cast<int>(Client().bottom) / ItemHeight()); }
  int RootLevels() const;
  int LevelLeft(int depth) const { return (depth + RootLevels()) * indent_; }
  int TextWidthOf(const Node* node) const;
  RECT RowRect(int row) const;
  RECT LabelRect(const Node* node, int row) const;
  bool ShowsButton(const Node* node) const;
  RECT ButtonRect(const Node* node, int row) const;
  Node* HitTest(POINT p, UINT* flags) const;

  // ---------------------------------------------------------------------------
  // Scrolling, by rows.
  int MaxTop() const { return std::max(0, static_cast<int>(Rows().size()) - PageRows()); }
  void UpdateScrollBar();
  void ScrollTo(int top);
  void Scroll(WPARAM wparam);
  bool ScrollIntoView(int row);

  // ---------------------------------------------------------------------------
  // Items.
  HTREEITEM Insert(const TVINSERTSTRUCTA* in);
  void FillItem(TVITEMA& out, const Node* node) const;
  LRESULT TreeNotify(UINT code, UINT action, const Node* old_node, const Node* new_node);
  void Remove(Node* top);
  LRESULT Delete(HTREEITEM item);
  LRESULT Expand(Node* node, UINT code, bool by_user);
  void Reset(Node* node);
  bool Select(Node* node, UINT action);
  bool ShowNode(Node* node);
  LRESULT EnsureVisible(Node* node);
  LRESULT SelectItem(UINT code, HTREEITEM item);
  Node* Next(UINT code, HTREEITEM item) const;
  LRESULT GetItem(TVITEMA* out) const;
  LRESULT SetItem(const TVITEMA* in);
  LRESULT SortChildren(HTREEITEM item, bool recurse);
  LRESULT GetItemRect(bool text_only, RECT* inout) const;
  LRESULT SwapColor(COLORREF& slot, COLORREF color);

  // ---------------------------------------------------------------------------
  // Input.
  void ButtonDown(POINT p);
  void ButtonUp();
  void DoubleClick(POINT p);
  void Key(UINT vk);

  // ---------------------------------------------------------------------------
  // Painting.
  void MeasureFont();
  void InvalidateNode(const Node* node) const;
  void PaintLines(HDC dc, const Node* node, int row) const;
  void PaintButton(HDC dc, const Node* node, int row) const;
  void PaintRow(HDC dc, const Node* node, int row) const;
  void Paint();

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

}  // namespace comctl::treeview
