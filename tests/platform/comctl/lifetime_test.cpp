// A parent that destroys a common control inside one of that control's own
// notifications. The control is still running the message that sent it, so whatever
// it does after the parent returns must neither touch freed state nor bring the
// control back; under AddressSanitizer a use after free fails the case.
//
// Each row names the class, the notification the parent answers by destroying the
// sender, and the input or call that makes the control send it.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "comctl_fixture.h"
#include "support/paced_input.h"
#include "w32x/clock.h"

namespace comctl_test {
namespace {

using paced_input::ClickAt;
using paced_input::DoubleClickAt;
using paced_input::DragFrom;
using paced_input::Focus;
using paced_input::Key;
using paced_input::Pump;
using paced_input::Wait;

// How a parent hears of a control: WM_NOTIFY or WM_COMMAND with a code, or a scroll
// message whose low word is the code; a colour request and WM_DRAWITEM take any code.
struct Heard {
  // Also decides how Matches reads wParam and lParam, since each kind of message names its sender
  // in a different place.
  UINT message;
  // Signed, although NMHDR holds an unsigned code: NM_CLICK, for instance, is -2 cast to unsigned.
  // Notice and Matches both cast to int, so the two sides compare equal.
  int code;
};

struct Case {
  // Used as the test's name too, so it must be unique and free of spaces and punctuation.
  const char* name;
  Heard heard;
  // Makes the control on the form, with what the trigger needs (items, tools, a
  // buddy), and puts it into the state the trigger starts from.
  std::function<HWND(HWND form)> make;
  // Runs with the hook in place. Many triggers ignore the argument and act through the keyboard
  // focus or the clock, relying on the state that make has left behind.
  std::function<void(HWND)> trigger;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Shared by every window Child creates, so an up-down control and its buddy edit have the same id.
// Matches therefore tells controls apart by window handle.
constexpr int kId = 42;
constexpr Heard Notice(UINT code) { return {WM_NOTIFY, static_cast<int>(code)}; }

// Moves the keyboard focus to a new button on the form, away from the control.
void FocusAway(HWND control) {
  // Both lookups need the living control, so they come before the focus moves. A window without
  // WS_CHILD, such as a tooltip, is reached through its owner.
  HWND parent = GetParent(control);
  if (!(GetWindowLongA(control, GWL_STYLE) & WS_CHILD)) parent = GetWindow(control, GW_OWNER);
  const HWND other = CreateWindowExA(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, 380, 280, 30, 20, parent, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
  // The control loses the focus inside this call and may be destroyed before it returns, so
  // nothing after it uses the control.
  SetFocus(other);
  Pump();
}

// Paints the control at once.
void Repaint(HWND control) {
  InvalidateRect(control, nullptr, TRUE);
  // Invalidating only marks the area. UpdateWindow sends WM_PAINT directly, so the control asks
  // its parent, and may be destroyed, within this call.
  UpdateWindow(control);
  Pump();
}

// Halves with integer division: a rectangle from (0, 0) to (60, 20) gives (30, 10).
POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Adds WS_CHILD and WS_VISIBLE to the given style. For a child window the menu argument carries
// the id, which is widened through INT_PTR before it becomes a pointer. Failure returns null,
// which the test catches for the control under test.
HWND Child(HWND form, const char* cls, DWORD style, int x, int y, int w, int h, DWORD exStyle = 0) {
  return CreateWindowExA(exStyle, cls, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, form,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), GetModuleHandleA(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// The controls as the cases make them

// A report view of three rows under a header of two columns.
HWND ListView(HWND form) {
  // Two columns of 100 put the header's dividers at x = 100 and x = 200. The header cases below
  // drag the first and click between the two.
  const HWND list = Child(form, WC_LISTVIEWA, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 10, 10, 300, 200);
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<LPSTR>(c == 0 ? "Name" : "Size");
    column.cx = 100;
    column.iSubItem = c;
    SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
  }
  for (int i = 0; i < 3; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // The position comes from iItem, not from wParam, so counting up appends each row and leaves
    // them in the order alpha, beta, gamma.
    item.iItem = i;
    item.pszText = const_cast<LPSTR>(i == 0 ? "alpha" : i == 1 ? "beta" : "gamma");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  return list;
}

POINT ListItem(HWND list, int index) {
  RECT r{};
  // LVM_GETITEMRECT reads this field as the code of the wanted part and then overwrites it with
  // the result, so it must be set before every call.
  r.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return Middle(r);
}

// The header is a child of the list view and sends its notifications there; Matches accepts it
// through that parent link.
HWND ListHeader(HWND list) { return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)); }

// The focus is given during preparation, before the hook is set, so the NM_SETFOCUS it causes
// destroys nothing.
HWND FocusedListView(HWND form) {
  const HWND list = ListView(form);
  Focus(list);
  return list;
}

// fruit (apple, pear), vegetables (leek); fruit expanded.
HTREEITEM InsertNode(HWND tree, HTREEITEM parent, const char* text) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text);
  // The returned handle is what the next level passes as its parent, which is how TreeView builds
  // its two branches.
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

HWND TreeView(HWND form) {
  const HWND tree =
      Child(form, WC_TREEVIEWA, WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 10, 10, 220, 200);
  // The order matters: Fruit() takes the first root item and Vegetables() the sibling after it.
  const HTREEITEM fruit = InsertNode(tree, TVI_ROOT, "fruit");
  InsertNode(tree, fruit, "apple");
  InsertNode(tree, fruit, "pear");
  const HTREEITEM vegetables = InsertNode(tree, TVI_ROOT, "vegetables");
  InsertNode(tree, vegetables, "leek");
  return tree;
}

// TVGN_ROOT needs no starting item, hence the null default; TVGN_NEXT starts from the given one.
HTREEITEM TreeItem(HWND tree, UINT code, HTREEITEM from = nullptr) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
}

HTREEITEM Fruit(HWND tree) { return TreeItem(tree, TVGN_ROOT); }
HTREEITEM Vegetables(HWND tree) { return TreeItem(tree, TVGN_NEXT, Fruit(tree)); }

RECT TreeLabel(HWND tree, HTREEITEM item) {
  RECT r{};
  static_assert(sizeof(item) <= sizeof(r));
  // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle that it then
  // fills. Copying the bytes avoids writing through a pointer of the wrong type, and the assertion
  // above makes sure that the handle fits.
  std::memcpy(&r, &item, sizeof(item));
  // TRUE asks for the text alone and not for the whole row, so the middle of the result is on the
  // label.
  SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The expand button in the indent column left of the label.
POINT TreeButton(HWND tree, HTREEITEM item) {
  const RECT label = TreeLabel(tree, item);
  const int indent = static_cast<int>(SendMessageA(tree, TVM_GETINDENT, 0, 0));
  // Half an indent left of the text is the middle of the button's column. With a label starting at
  // 40 and an indent of 19, x is 40 - 9 = 31.
  return POINT{label.left - indent / 2, (label.top + label.bottom) / 2};
}

HWND FocusedTree(HWND form) {
  const HWND tree = TreeView(form);
  Focus(tree);
  return tree;
}

HWND Tab(HWND form) {
  const HWND tab = Child(form, WC_TABCONTROLA, WS_TABSTOP, 10, 10, 300, 150);
  for (const char* text : {"General", "Details", "More"}) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(text);
    // 99 is past the end, so each tab is appended and the three get indexes 0, 1 and 2. The first
    // becomes current, so a click on tab 1 is a real change of selection.
    SendMessageA(tab, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item));
  }
  return tab;
}

POINT TabItem(HWND tab, int index) {
  RECT r{};
  SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return Middle(r);
}

HWND Toolbar(HWND form) {
  const HWND bar = Child(form, TOOLBARCLASSNAMEA, 0, 0, 0, 380, 40);
  // The structure size has to be announced before any button is added.
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The command ids are 100 and 101, while ToolbarButton addresses the same buttons by index, 0
    // and 1.
    buttons[i].idCommand = 100 + i;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_BUTTON;
    buttons[i].iString = reinterpret_cast<INT_PTR>(i == 0 ? "Open" : "Save");
  }
  SendMessageA(bar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
  return bar;
}

POINT ToolbarButton(HWND bar, int index) {
  RECT r{};
  SendMessageA(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return Middle(r);
}

HWND Trackbar(HWND form) { return Child(form, TRACKBAR_CLASSA, WS_TABSTOP | TBS_AUTOTICKS, 10, 10, 216, 32); }

// Asks for the thumb's present place, so after a drag it has to be called again.
POINT Thumb(HWND bar) {
  RECT r{};
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
  return Middle(r);
}

// A thumb drag that is under way: pressed and moved, not yet released.
HWND DraggedTrackbar(HWND form) {
  const HWND bar = Trackbar(form);
  const POINT p = Thumb(bar);
  // Moves the virtual clock on before the press, which sets it apart in time from any earlier
  // click.
  w32x::AdvanceVirtualClock(1000);
  // There is no release here. The trigger has to send it, and the messages for the press and the
  // move are over before the hook exists.
  w32x::MouseDown(bar, p.x, p.y);
  w32x::MouseMove(bar, p.x + 40, p.y);
  Pump();
  return bar;
}

// A buddy edit, then the up-down control that attaches to it.
HWND UpDown(HWND form, DWORD extra = 0) {
  // UDS_AUTOBUDDY picks the window before the control in the z-order, so the edit has to exist
  // first.
  Child(form, "EDIT", WS_BORDER, 20, 20, 100, 24);
  const HWND spin = Child(form, UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | extra, 0, 0, 16, 30);
  // Starting at 5 between 0 and 10 leaves five steps either way, so a click or a held arrow does
  // not meet a limit at once.
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  SendMessageA(spin, UDM_SETPOS32, 0, 5);
  return spin;
}

// Three items of 60 have dividers at 60, 120 and 180. x = 100, used by the click cases, is inside
// the second item.
HWND Header(HWND form) {
  const HWND header = Child(form, WC_HEADERA, HDS_BUTTONS, 0, 0, 300, 20);
  for (int i = 0; i < 3; ++i) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(i == 0 ? "Name" : i == 1 ? "Size" : "Date");
    item.cxy = 60;
    item.fmt = HDF_LEFT | HDF_STRING;
    SendMessageA(header, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  return header;
}

// The first divider of the header, at x = 60.
constexpr POINT kDivider{60, 10};

HWND DateTime(HWND form, DWORD extra = 0) {
  const HWND picker = Child(form, DATETIMEPICK_CLASSA, WS_TABSTOP | extra, 20, 20, 160, 22);
  // SYSTEMTIME puts the day of the week before the day, so 5 is the weekday and 18 the day of the
  // month. A fixed value keeps picks and typed digits independent of the day the test runs.
  SYSTEMTIME t{2026, 12, 5, 18, 10, 30, 0, 0};
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  return picker;
}

void OpenCalendar(HWND picker) {
  RECT client{};
  GetClientRect(picker, &client);
  // Six pixels inside the right edge is on the drop-down button. client.right equals the width,
  // since a client area starts at 0.
  ClickAt(picker, POINT{client.right - 6, 10});
}

// The drop-down is a top-level window and no child of the picker, so it is looked up each time.
// The result is null while none is open, which the test uses at the end.
HWND Calendar() { return w32x::FindTopLevelWindow("DateTimePickDropDown"); }

HWND OpenedDateTime(HWND form) {
  const HWND picker = DateTime(form);
  // The calendar opens during preparation, so its DTN_DROPDOWN passes before the hook is set.
  OpenCalendar(picker);
  return picker;
}

// A tooltip with one tool, a rectangle of the form, whose text comes from `text`.
HWND Tooltip(HWND form, LPSTR text = const_cast<LPSTR>("Open a file")) {
  // Without WS_CHILD the form becomes the owner, which is why other helpers reach it with
  // GW_OWNER.
  const HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, form, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
  TOOLINFOA tool{};
  tool.cbSize = sizeof(tool);
  // Lets the tooltip watch the form's mouse messages itself, so the cases only move the pointer
  // over the form and relay nothing.
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = 1;
  tool.rect = RECT{20, 20, 120, 70};
  tool.lpszText = text;
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  return tip;
}

// The pointer resting on the tool until the tip shows.
void RestOnTool(HWND tip) {
  // (50, 40) is inside the tool's rectangle of 20-120 by 20-70. The wait afterwards lets the delay
  // before showing run out.
  w32x::MouseMove(GetWindow(tip, GW_OWNER), 50, 40);
  Pump();
  Wait(1000);
}

HWND ShownTooltip(HWND form) {
  const HWND tip = Tooltip(form);
  RestOnTool(tip);
  return tip;
}

HWND Status(HWND form) {
  const HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "ready", form, kId);
  // Right edges of the parts: the first ends at x = 100, and -1 stretches the second to the end of
  // the bar. kStatusPart, at x = 150, is in the second.
  const int edges[] = {100, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  return bar;
}

constexpr POINT kStatusPart{150, 10};

// ---------------------------------------------------------------------------
// The table

std::vector<Case> Cases() {
  // Each row gives the name, what the parent must hear, the preparation and the trigger. Several
  // rows share one trigger and differ only in the code, so the control is destroyed at different
  // points of the same handler.
  return {
      // List view: the mouse, the keys, focus, the header, and the item calls.
      {"ListViewItemChangingByClick", Notice(LVN_ITEMCHANGING), ListView, [](HWND l) { ClickAt(l, ListItem(l, 1)); }},
      {"ListViewItemChangedByClick", Notice(LVN_ITEMCHANGED), ListView, [](HWND l) { ClickAt(l, ListItem(l, 1)); }},
      {"ListViewClick", Notice(NM_CLICK), ListView, [](HWND l) { ClickAt(l, ListItem(l, 1)); }},
      {"ListViewDoubleClick", Notice(NM_DBLCLK), ListView, [](HWND l) { DoubleClickAt(l, ListItem(l, 2)); }},
      {"ListViewRightClick", Notice(NM_RCLICK), ListView, [](HWND l) { ClickAt(l, ListItem(l, 0), 2); }},
      {"ListViewItemChangedByKey", Notice(LVN_ITEMCHANGED), FocusedListView, [](HWND) { Key(VK_DOWN); }},
      {"ListViewReturn", Notice(NM_RETURN), FocusedListView, [](HWND) { Key(VK_RETURN, '\r'); }},
      {"ListViewSetFocus", Notice(NM_SETFOCUS), ListView, Focus},
      {"ListViewKillFocus", Notice(NM_KILLFOCUS), FocusedListView, FocusAway},
      {"ListViewColumnClick", Notice(LVN_COLUMNCLICK), ListView,
       [](HWND l) {
         // x = 150 is inside the second column (100-200), far from both dividers, so this is a
         // column click and not a drag.
         ClickAt(ListHeader(l), POINT{150, 8});
       }},
      {"ListViewHeaderEndTrack", Notice(HDN_ENDTRACKA), ListView,
       [](HWND l) {
         // Starts exactly on the first divider, at x = 100, and widens the column by 30. The
         // sender is the header, yet the window destroyed is the list view around it.
         DragFrom(ListHeader(l), POINT{100, 8}, POINT{130, 8});
       }},
      {"ListViewHeaderItemChanged", Notice(HDN_ITEMCHANGEDA), ListView,
       [](HWND l) {
         DragFrom(ListHeader(l), POINT{100, 8}, POINT{130, 8});
       }},
      {"ListViewHeaderItemClick", Notice(HDN_ITEMCLICKA), ListView,
       [](HWND l) {
         ClickAt(ListHeader(l), POINT{150, 8});
       }},
      {"ListViewItemChangedBySetItemState", Notice(LVN_ITEMCHANGED), ListView,
       [](HWND l) {
         LVITEMA item{};
         // LVM_SETITEMSTATE works from state and stateMask alone, so mask stays 0.
         item.stateMask = LVIS_SELECTED;
         item.state = LVIS_SELECTED;
         SendMessageA(l, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&item));
       }},
      {"ListViewItemChangedForEveryItem", Notice(LVN_ITEMCHANGED), ListView,
       [](HWND l) {
         LVITEMA item{};
         item.stateMask = LVIS_SELECTED;
         item.state = LVIS_SELECTED;
         // Index -1 addresses all items, so the list can be destroyed while it is still going
         // through them.
         SendMessageA(l, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
       }},
      {"ListViewInsertItem", Notice(LVN_INSERTITEM), ListView,
       [](HWND l) {
         LVITEMA item{};
         item.mask = LVIF_TEXT;
         item.iItem = 1;
         item.pszText = const_cast<LPSTR>("new");
         SendMessageA(l, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
       }},
      {"ListViewDeleteItem", Notice(LVN_DELETEITEM), ListView, [](HWND l) { SendMessageA(l, LVM_DELETEITEM, 1, 0); }},
      {"ListViewDeleteAllItems", Notice(LVN_DELETEALLITEMS), ListView,
       [](HWND l) { SendMessageA(l, LVM_DELETEALLITEMS, 0, 0); }},
      {"ListViewDeleteItemDuringDeleteAll", Notice(LVN_DELETEITEM), ListView,
       [](HWND l) { SendMessageA(l, LVM_DELETEALLITEMS, 0, 0); }},
      // Tree view.
      {"TreeViewClick", Notice(NM_CLICK), TreeView, [](HWND t) { ClickAt(t, Middle(TreeLabel(t, Vegetables(t)))); }},
      {"TreeViewSelChangingByClick", Notice(TVN_SELCHANGINGA), TreeView,
       [](HWND t) { ClickAt(t, Middle(TreeLabel(t, Vegetables(t)))); }},
      {"TreeViewSelChangedByClick", Notice(TVN_SELCHANGEDA), TreeView,
       [](HWND t) { ClickAt(t, Middle(TreeLabel(t, Vegetables(t)))); }},
      {"TreeViewDoubleClick", Notice(NM_DBLCLK), TreeView,
       [](HWND t) { DoubleClickAt(t, Middle(TreeLabel(t, Vegetables(t)))); }},
      {"TreeViewItemExpandingByDoubleClick", Notice(TVN_ITEMEXPANDINGA), TreeView,
       [](HWND t) { DoubleClickAt(t, Middle(TreeLabel(t, Vegetables(t)))); }},
      {"TreeViewRightClick", Notice(NM_RCLICK), TreeView,
       [](HWND t) { ClickAt(t, Middle(TreeLabel(t, Fruit(t))), 2); }},
      {"TreeViewItemExpandingByButton", Notice(TVN_ITEMEXPANDINGA), TreeView,
       [](HWND t) { ClickAt(t, TreeButton(t, Fruit(t))); }},
      {"TreeViewItemExpandedByButton", Notice(TVN_ITEMEXPANDEDA), TreeView,
       [](HWND t) { ClickAt(t, TreeButton(t, Fruit(t))); }},
      {"TreeViewSelChangedByKey", Notice(TVN_SELCHANGEDA), FocusedTree, [](HWND) { Key(VK_DOWN); }},
      {"TreeViewItemExpandingByKey", Notice(TVN_ITEMEXPANDINGA),
       [](HWND form) {
         const HWND tree = FocusedTree(form);
         // The right arrow expands the current item, so fruit has to be selected first. That
         // selection's own notifications pass before the hook is set.
         SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Fruit(tree)));
         return tree;
       },
       [](HWND) { Key(VK_RIGHT); }},
      {"TreeViewReturn", Notice(NM_RETURN), FocusedTree, [](HWND) { Key(VK_RETURN, '\r'); }},
      {"TreeViewSetFocus", Notice(NM_SETFOCUS), TreeView, Focus},
      {"TreeViewKillFocus", Notice(NM_KILLFOCUS), FocusedTree, FocusAway},
      {"TreeViewSelChangingBySelectItem", Notice(TVN_SELCHANGINGA), TreeView,
       [](HWND t) { SendMessageA(t, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Vegetables(t))); }},
      {"TreeViewSelChangedBySelectItem", Notice(TVN_SELCHANGEDA), TreeView,
       [](HWND t) { SendMessageA(t, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Vegetables(t))); }},
      {"TreeViewItemExpandedByExpand", Notice(TVN_ITEMEXPANDEDA), TreeView,
       [](HWND t) { SendMessageA(t, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Vegetables(t))); }},
      {"TreeViewDeleteItemOfASubtree", Notice(TVN_DELETEITEMA), TreeView,
       [](HWND t) { SendMessageA(t, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Fruit(t))); }},
      {"TreeViewDeleteItemOfAll", Notice(TVN_DELETEITEMA), TreeView,
       [](HWND t) { SendMessageA(t, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }},
      {"TreeViewSelChangedWhenTheCaretGoes", Notice(TVN_SELCHANGEDA),
       [](HWND form) {
         const HWND tree = TreeView(form);
         // Selected beforehand so that deleting this item takes the caret away, which forces a
         // selection change from within the deletion.
         SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Vegetables(tree)));
         return tree;
       },
       [](HWND t) { SendMessageA(t, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Vegetables(t))); }},
      // Tab control.
      {"TabSelChangingByClick", Notice(TCN_SELCHANGING), Tab, [](HWND t) { ClickAt(t, TabItem(t, 1)); }},
      {"TabSelChangeByClick", Notice(TCN_SELCHANGE), Tab, [](HWND t) { ClickAt(t, TabItem(t, 1)); }},
      {"TabClick", Notice(NM_CLICK), Tab, [](HWND t) { ClickAt(t, TabItem(t, 1)); }},
      {"TabRightClick", Notice(NM_RCLICK), Tab, [](HWND t) { ClickAt(t, TabItem(t, 1), 2); }},
      {"TabSelChangeByKey", Notice(TCN_SELCHANGE),
       [](HWND form) {
         const HWND tab = Tab(form);
         // Arrow keys go to the focused window. The first tab is current, so the right arrow has a
         // next tab to move to.
         Focus(tab);
         return tab;
       },
       [](HWND) { Key(VK_RIGHT); }},
      // Toolbar.
      {"ToolbarCommand", {WM_COMMAND, BN_CLICKED}, Toolbar, [](HWND b) { ClickAt(b, ToolbarButton(b, 0)); }},
      {"ToolbarClick", Notice(NM_CLICK), Toolbar, [](HWND b) { ClickAt(b, ToolbarButton(b, 0)); }},
      {"ToolbarDoubleClick", Notice(NM_DBLCLK), Toolbar, [](HWND b) { DoubleClickAt(b, ToolbarButton(b, 1)); }},
      {"ToolbarRightClick", Notice(NM_RCLICK), Toolbar, [](HWND b) { ClickAt(b, ToolbarButton(b, 1), 2); }},
      // Trackbar: the thumb, the channel and its repeat, the keys.
      {"TrackbarThumbTrack",
       {WM_HSCROLL, TB_THUMBTRACK},
       Trackbar,
       [](HWND b) {
         const POINT p = Thumb(b);
         DragFrom(b, p, POINT{p.x + 40, p.y});
       }},
      {"TrackbarThumbPosition",
       {WM_HSCROLL, TB_THUMBPOSITION},
       DraggedTrackbar,
       [](HWND b) {
         // The thumb has moved during preparation, so its place is read again and the button is
         // released over it.
         const POINT p = Thumb(b);
         w32x::MouseUp(b, p.x, p.y);
         Pump();
       }},
      {"TrackbarEndTrackAfterDrag",
       {WM_HSCROLL, TB_ENDTRACK},
       DraggedTrackbar,
       [](HWND b) {
         const POINT p = Thumb(b);
         w32x::MouseUp(b, p.x, p.y);
         Pump();
       }},
      {"TrackbarPageDown",
       {WM_HSCROLL, TB_PAGEDOWN},
       Trackbar,
       [](HWND b) {
         // Close to the right end of the 216 pixel wide bar and beyond the thumb, which starts at
         // the left, so the press lands in the channel and pages down.
         ClickAt(b, POINT{200, Thumb(b).y});
       }},
      {"TrackbarPageDownRepeat",
       {WM_HSCROLL, TB_PAGEDOWN},
       [](HWND form) {
         const HWND bar = Trackbar(form);
         w32x::AdvanceVirtualClock(1000);
         // Pressed and held during preparation, so the first TB_PAGEDOWN passes unheard. Only a
         // repeat during the trigger's wait can satisfy the case.
         w32x::MouseDown(bar, 200, Thumb(bar).y);
         Pump();
         return bar;
       },
       [](HWND) { Wait(500); }},
      {"TrackbarLineDownByKey",
       {WM_HSCROLL, TB_LINEDOWN},
       [](HWND form) {
         const HWND bar = Trackbar(form);
         Focus(bar);
         return bar;
       },
       [](HWND) { Key(VK_RIGHT); }},
      {"TrackbarEndTrackByKey",
       {WM_HSCROLL, TB_ENDTRACK},
       [](HWND form) {
         const HWND bar = Trackbar(form);
         Focus(bar);
         return bar;
       },
       [](HWND) { Key(VK_END); }},
      {"VerticalTrackbarLineDownByKey",
       {WM_VSCROLL, TB_LINEDOWN},
       [](HWND form) {
         // Built directly, because Trackbar() makes a horizontal one. A vertical bar reports
         // through WM_VSCROLL instead of WM_HSCROLL.
         const HWND bar = Child(form, TRACKBAR_CLASSA, WS_TABSTOP | TBS_VERT, 10, 10, 32, 200);
         Focus(bar);
         return bar;
       },
       [](HWND) { Key(VK_DOWN); }},
      // Up-down control: its arrows, the repeat, its buddy's arrow keys.
      {"UpDownDeltaPos", Notice(UDN_DELTAPOS), [](HWND form) { return UpDown(form); },
       [](HWND s) {
         // (8, 4) is on the upper arrow. The two rows that follow use the same click and destroy
         // the control at the scroll messages it also causes.
         ClickAt(s, POINT{8, 4});
       }},
      {"UpDownThumbPosition",
       {WM_VSCROLL, SB_THUMBPOSITION},
       [](HWND form) { return UpDown(form); },
       [](HWND s) {
         ClickAt(s, POINT{8, 4});
       }},
      {"UpDownEndScroll",
       {WM_VSCROLL, SB_ENDSCROLL},
       [](HWND form) { return UpDown(form); },
       [](HWND s) {
         ClickAt(s, POINT{8, 4});
       }},
      {"HorizontalUpDownThumbPosition",
       {WM_HSCROLL, SB_THUMBPOSITION},
       [](HWND form) { return Child(form, UPDOWN_CLASSA, UDS_HORZ, 50, 50, 32, 16); },
       [](HWND s) {
         // The control is 32 wide, so its right arrow covers 16-32 and (24, 8) is the middle of
         // it.
         ClickAt(s, POINT{24, 8});
       }},
      {"UpDownRepeat", Notice(UDN_DELTAPOS),
       [](HWND form) {
         const HWND spin = UpDown(form);
         w32x::AdvanceVirtualClock(1000);
         // As with the trackbar, the notification for the press itself comes before the hook, so
         // the case needs one from the repeat.
         w32x::MouseDown(spin, 8, 4);
         Pump();
         return spin;
       },
       [](HWND) { Wait(1000); }},
      {"UpDownBuddyArrowKey", Notice(UDN_DELTAPOS),
       [](HWND form) {
         const HWND spin = UpDown(form, UDS_ARROWKEYS);
         // The focus goes to the edit, not to the up-down control. UDS_ARROWKEYS makes the control
         // act on the edit's arrow keys, so it is destroyed while a message of another window is
         // being handled.
         Focus(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)));
         return spin;
       },
       [](HWND) { Key(VK_UP); }},
      // Header: clicks, divider drags, double clicks, item changes.
      {"HeaderItemClick", Notice(HDN_ITEMCLICKA), Header,
       [](HWND h) {
         ClickAt(h, POINT{100, 10});
       }},
      {"HeaderClick", Notice(NM_CLICK), Header,
       [](HWND h) {
         ClickAt(h, POINT{100, 10});
       }},
      {"HeaderRightClick", Notice(NM_RCLICK), Header,
       [](HWND h) {
         ClickAt(h, POINT{100, 10}, 2);
       }},
      {"HeaderBeginTrack", Notice(HDN_BEGINTRACKA), Header,
       [](HWND h) {
         // One drag from 60 to 90 serves this row and the four after it, each stopping at a
         // different notification of the same tracking.
         DragFrom(h, kDivider, POINT{90, 10});
       }},
      {"HeaderTrack", Notice(HDN_TRACKA), Header,
       [](HWND h) {
         DragFrom(h, kDivider, POINT{90, 10});
       }},
      {"HeaderItemChangingWhileTracking", Notice(HDN_ITEMCHANGINGA), Header,
       [](HWND h) {
         DragFrom(h, kDivider, POINT{90, 10});
       }},
      {"HeaderItemChangedWhileTracking", Notice(HDN_ITEMCHANGEDA), Header,
       [](HWND h) {
         DragFrom(h, kDivider, POINT{90, 10});
       }},
      {"HeaderEndTrack", Notice(HDN_ENDTRACKA), Header,
       [](HWND h) {
         DragFrom(h, kDivider, POINT{90, 10});
       }},
      {"HeaderItemDoubleClick", Notice(HDN_ITEMDBLCLICKA), Header,
       [](HWND h) {
         DoubleClickAt(h, POINT{100, 10});
       }},
      {"HeaderDividerDoubleClick", Notice(HDN_DIVIDERDBLCLICKA), Header, [](HWND h) { DoubleClickAt(h, kDivider); }},
      {"HeaderItemChangingBySetItem", Notice(HDN_ITEMCHANGINGA), Header,
       [](HWND h) {
         HDITEMA item{};
         item.mask = HDI_WIDTH;
         // The items are 60 wide, so 80 is a real change. Both set-item rows send it and differ in
         // whether they stop before or after it takes effect.
         item.cxy = 80;
         SendMessageA(h, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
       }},
      {"HeaderItemChangedBySetItem", Notice(HDN_ITEMCHANGEDA), Header,
       [](HWND h) {
         HDITEMA item{};
         item.mask = HDI_WIDTH;
         item.cxy = 80;
         SendMessageA(h, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
       }},
      // Date and time picker with its drop-down calendar.
      {"DateTimeDropDown", Notice(DTN_DROPDOWN), [](HWND form) { return DateTime(form); }, OpenCalendar},
      {"DateTimeDropDownByKey", Notice(DTN_DROPDOWN),
       [](HWND form) {
         const HWND picker = DateTime(form);
         Focus(picker);
         return picker;
       },
       [](HWND) { Key(VK_F4); }},
      {"DateTimeChangeByPick", Notice(DTN_DATETIMECHANGE), OpenedDateTime,
       [](HWND) {
         const HWND calendar = Calendar();
         RECT area{};
         GetClientRect(calendar, &area);
         // A day in the middle of the grid, which fills the bottom of the calendar.
         ClickAt(calendar, POINT{area.right / 2, area.bottom - 40});
       }},
      {"DateTimeCloseUpByPick", Notice(DTN_CLOSEUP), OpenedDateTime,
       [](HWND) {
         const HWND calendar = Calendar();
         RECT area{};
         GetClientRect(calendar, &area);
         // The same pick as in the row above, here stopped at the closing of the calendar instead
         // of the change of date.
         ClickAt(calendar, POINT{area.right / 2, area.bottom - 40});
       }},
      {"DateTimeCloseUpByClickOutside", Notice(DTN_CLOSEUP), OpenedDateTime,
       [](HWND) {
         // The point is relative to the calendar, so -100 is to the left of it and outside.
         ClickAt(Calendar(), POINT{-100, 50});
       }},
      {"DateTimeCloseUpByEscape", Notice(DTN_CLOSEUP), OpenedDateTime, [](HWND) { Key(VK_ESCAPE, 0x1B); }},
      {"DateTimeChangeByKey", Notice(DTN_DATETIMECHANGE),
       [](HWND form) {
         const HWND picker = DateTime(form);
         Focus(picker);
         return picker;
       },
       [](HWND) { Key(VK_UP); }},
      {"DateTimeChangeByTyping", Notice(DTN_DATETIMECHANGE),
       [](HWND form) {
         const HWND picker = DateTime(form);
         Focus(picker);
         return picker;
       },
       [](HWND) { Key('2', '2'); }},
      {"DateTimeChangeByCheckBox", Notice(DTN_DATETIMECHANGE), [](HWND form) { return DateTime(form, DTS_SHOWNONE); },
       [](HWND p) {
         // DTS_SHOWNONE adds a check box at the left edge; y = 11 is half of the picker's height
         // of 22.
         ClickAt(p, POINT{8, 11});
       }},
      {"DateTimeSetFocus", Notice(NM_SETFOCUS), [](HWND form) { return DateTime(form); }, Focus},
      {"DateTimeKillFocus", Notice(NM_KILLFOCUS),
       [](HWND form) {
         const HWND picker = DateTime(form);
         Focus(picker);
         return picker;
       },
       FocusAway},
      // Tooltip: showing, hiding, and asking for its text.
      {"TooltipShow", Notice(TTN_SHOW), [](HWND form) { return Tooltip(form); }, RestOnTool},
      {"TooltipPop", Notice(TTN_POP), ShownTooltip,
       [](HWND tip) {
         // (200, 150) is outside the tool's rectangle, which ends at (120, 70), so the tip has to
         // go.
         w32x::MouseMove(GetWindow(tip, GW_OWNER), 200, 150);
         Pump();
       }},
      {"TooltipPopOnTimeout", Notice(TTN_POP), ShownTooltip, [](HWND) { Wait(60000); }},
      {"TooltipGetDispInfo", Notice(TTN_GETDISPINFOA), [](HWND form) { return Tooltip(form, LPSTR_TEXTCALLBACKA); },
       RestOnTool},
      // Status bar.
      {"StatusClick", Notice(NM_CLICK), Status, [](HWND b) { ClickAt(b, kStatusPart); }},
      {"StatusDoubleClick", Notice(NM_DBLCLK), Status, [](HWND b) { DoubleClickAt(b, kStatusPart); }},
      {"StatusRightClick", Notice(NM_RCLICK), Status, [](HWND b) { ClickAt(b, kStatusPart, 2); }},
      {"StatusRightDoubleClick", Notice(NM_RDBLCLK), Status,
       [](HWND b) {
         // The clock moves before the pair but not between the two clicks, so they count as one
         // double click. The argument 2 selects the right button.
         w32x::AdvanceVirtualClock(1000);
         w32x::Click(b, kStatusPart.x, kStatusPart.y, 2);
         w32x::Click(b, kStatusPart.x, kStatusPart.y, 2);
         Pump();
       }},
      // Painting asks the parent for colours or to draw a part.
      {"TrackbarColours", {WM_CTLCOLORSTATIC, 0}, Trackbar, Repaint},
      {"StatusDrawItem",
       {WM_DRAWITEM, 0},
       [](HWND form) {
         const HWND bar = Status(form);
         // The part number and the flag share wParam. With SBT_OWNERDRAW the last argument is a
         // plain value for the parent and no text pointer, so 7 and 8 are never read as strings.
         SendMessageA(bar, SB_SETTEXTA, 0 | SBT_OWNERDRAW, 7);
         SendMessageA(bar, SB_SETTEXTA, 1 | SBT_OWNERDRAW, 8);
         return bar;
       },
       Repaint},
  };
}

bool Matches(const Heard& heard, HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  // Tested first, because the meaning of wParam and lParam below depends on the message.
  if (message != heard.message) return false;
  // Here lParam points to a structure, so the control's handle has to be read from inside it.
  if (message == WM_DRAWITEM) return reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->hwndItem == control;
  // A colour request names the control; its code does not matter.
  if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<HWND>(lparam) == control;
  if (message == WM_NOTIFY) {
    // The cast is valid for WM_NOTIFY only, where lParam points to a structure that begins with an
    // NMHDR.
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    // A list view's header speaks for the list view too.
    const bool from = header->hwndFrom == control || GetParent(header->hwndFrom) == control;
    return from && static_cast<int>(header->code) == heard.code;
  }
  // For WM_COMMAND and the scroll messages lParam is the control's handle itself.
  if (reinterpret_cast<HWND>(lparam) != control) return false;
  // The code is in the high word for WM_COMMAND and in the low word for scrolling. A click on the
  // first toolbar button has the command id 100 in the low word and BN_CLICKED, 0, in the high
  // one.
  return message == WM_COMMAND ? HIWORD(wparam) == heard.code : LOWORD(wparam) == heard.code;
}

class DestroyInNotification : public ComctlTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }
};

TEST_P(DestroyInNotification, TheParentDestroysTheControlAndNothingRunsOnIt) {
  const Case& c = GetParam();
  // The form is shown before the control is made, since the preparation may already need focus and
  // mouse input.
  Show();
  // No hook is set yet, so notifications sent while the control is built and prepared cannot
  // destroy it.
  const HWND control = c.make(form);
  ASSERT_NE(control, nullptr);
  Pump();
  ASSERT_TRUE(IsWindow(control)) << "the preparation destroyed the control";

  int heard = 0;
  SetHook([&](HWND, UINT message, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
    // Every match is counted, but only the first destroys. Further ones may follow while the
    // control is torn down. DestroyWindow runs inside the control's own send, so the control's
    // code resumes afterwards with its window gone.
    if (Matches(c.heard, control, message, wparam, lparam) && heard++ == 0) DestroyWindow(control);
    // The hook gives no answer of its own, so the message goes on to the ordinary handling.
    return std::nullopt;
  });
  c.trigger(control);
  // The hook holds references to locals of this test, so it is removed before they go out of
  // scope.
  SetHook(nullptr);
  Pump();
  // Gives leftover timers and posted messages, such as a repeat or a tip's delay, time to run
  // against the destroyed control.
  Wait(1000);

  // At least one and not exactly one, because matching notifications may also come after the
  // first.
  EXPECT_GE(heard, 1) << "the control never sent the notification";
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(Calendar(), nullptr) << "a picker's calendar outlived it";
  // The form goes on working: it still takes input and answers messages.
  EXPECT_TRUE(IsWindow(form));
  EXPECT_TRUE(w32x::MouseMove(form, 30, 30));
  Pump();
  // Compares with the default procedure, so the form must still answer as before. This matters for
  // controls that hook into the form's messages, as the tooltip does with TTF_SUBCLASS.
  EXPECT_EQ(SendMessageA(form, WM_GETDLGCODE, 0, 0), DefWindowProcA(form, WM_GETDLGCODE, 0, 0));
}

// Cases() runs when the tests are registered, so it only stores functions; the windows are made
// later, inside each test.
INSTANTIATE_TEST_SUITE_P(EveryNotifyingCommonControl, DestroyInNotification, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace comctl_test
