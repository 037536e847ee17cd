// The list view's state, shared by the two files of its work: listview.cpp answers
// the messages and keeps the items, columns and selection; listview_layout.cpp places,
// scrolls and paints them.
#pragma once

#include <string>
#include <vector>

#include "comctl/comctl.h"

namespace comctl::listview {

constexpr int kIconCell = 75;  // icon view cell, both ways
constexpr int kIconSize = 32;
constexpr int kSmallIcon = 16;
constexpr int kLabelInset = 2;  // from a cell's edge to the label text
constexpr int kCellGap = 4;     // around the picture in icon cells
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

class ListView final : public Control {
 public:
  explicit ListView(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  DWORD View() const { return Style() & LVS_TYPEMASK; }
  bool Report() const { return View() == LVS_REPORT; }
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
  int Count() const { return static_cast<int>(items_.size()); }
  int RowHeight() const { return std::max(text_height_ + 4, kSmallIcon + 1); }
  bool HeaderShown() const { return header_ && Report() && !(Style() & LVS_NOCOLUMNHEADER); }
  int HeaderHeight() const { return HeaderShown() ? text_height_ + 6 : 0; }
  bool SelectionShown() const { return HasFocus() || (Style() & LVS_SHOWSELALWAYS); }

  LRESULT Create();
  void ShowHeader();

  // ---------------------------------------------------------------------------
  // Geometry. Item rectangles are in client coordinates and include the scroll.

  int ColumnsWidth() const;
  int ColumnLeft(int column) const;
  int CellWidth() const;
  int LabelWidth(int index) const;
  void MeasureCells();
  int IconColumns() const;
  int ListRows() const;
  RECT Bounds(int index) const;
  RECT IconRect(int index) const;
  RECT LabelRect(int index) const;
  RECT ItemPart(int index, LONG code) const;
  int ColumnAt(int x) const;
  int HitTest(POINT p, UINT* flags, int* subitem) const;
  int FirstVisible() const;
  int TopIndex() const;
  int CountPerPage() const;

  // ---------------------------------------------------------------------------
  // Scrolling: the report view scrolls by rows down and by pixels across, the icon
  // views by pixels down, the list view by pixels across.

  int ContentSize(int bar) const;
  int PageSize(int bar) const;
  int LineStep(int bar) const;
  int& Offset(int bar);
  int MaxOffset(int bar) const;
  void UpdateScrollBars();
  void ScrollBy(int bar, int delta);
  void Scroll(int bar, WPARAM wparam);
  BOOL EnsureVisible(int index);
  void PlaceHeader();
  void Relayout();
  void Changed();

  // ---------------------------------------------------------------------------
  // Items.

  LRESULT GetItem(LVITEMA* out) const;
  LRESULT SetItem(const LVITEMA* in);
  int SortedPosition(const std::string& text) const;
  LRESULT InsertItem(const LVITEMA* in);
  void Removed(int index);
  LRESULT DeleteItem(int index);
  LRESULT DeleteAllItems();
  LRESULT GetItemText(int index, LVITEMA* out) const;
  LRESULT SetItemText(int index, const LVITEMA* in);
  LRESULT SortItems(PFNLVCOMPARE compare, LPARAM sort);

  // ---------------------------------------------------------------------------
  // State.

  bool ChangeState(int index, UINT state);
  LRESULT SetItemState(int index, const LVITEMA* in);
  void SelectRange(int first, int last, int focus);
  void DeselectAll();
  int Focused() const;
  int Neighbour(int from, UINT direction) const;
  LRESULT NextItem(int start, UINT flags) const;

  // ---------------------------------------------------------------------------
  // Columns.

  void SyncHeaderItem(int column, bool insert);
  LRESULT InsertColumn(int index, const LVCOLUMNA* in);
  LRESULT GetColumn(int index, LVCOLUMNA* out) const;
  LRESULT SetColumn(int index, const LVCOLUMNA* in);
  LRESULT DeleteColumn(int index);
  LRESULT ColumnWidth(int index) const;
  LRESULT SetColumnWidth(int index, int width);
  LRESULT HeaderNotify(NMHDR* header, LPARAM lparam);

  // ---------------------------------------------------------------------------
  // Mouse and keyboard.

  UINT KeyFlags() const;
  void ClickSelect(int hit, WPARAM keys, bool right);
  void ActivateNotify(UINT code, POINT p, int hit, int subitem);
  void ButtonDown(UINT message, POINT p, WPARAM keys);
  void ButtonUp(UINT code);
  void OnKey(UINT vk);

  // ---------------------------------------------------------------------------
  // Painting.

  void InvalidateItem(int index) const;
  void InvalidateSelection() const;
  void DrawPicture(HDC dc, const RECT& r, int size) const;
  void LabelColors(HDC dc, bool selected, const RECT& box) const;
  void PaintRow(HDC dc, int index, const RECT& client) const;
  void PaintGrid(HDC dc, const RECT& client) const;
  void PaintIconItem(HDC dc, int index) const;
  void Paint();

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
  int mark_ = -1;       // the selection mark, where Shift+click ranges start
  bool pending_click_ = false;
  int pressed_item_ = -1;
  int pressed_subitem_ = 0;
  POINT press_point_{};
  bool updating_bars_ = false;
  bool syncing_header_ = false;  // while the list view itself changes the header
};

}  // namespace comctl::listview
