/*
 * Builds a window full of controls from static records and then runs the message loop. MainRoutine
 * registers the window class, calls BuildShowcase and returns the loop's result. BuildShowcase
 * creates the form first, then the menus, the toolbar, the three columns and last the status bar,
 * and only then shows the window. The records carry places, captions and handlers, while list
 * entries, columns, ranges and check marks are sent to the windows once they exist. CurrentObject
 * is shared by the creation calls and has to point at the right record before each of them.
 */
#include "examples/showcase/showcase.h"

#include <initializer_list>

#include "examples/showcase/events.h"

namespace {
// Declared ahead because the initializer of ShowcaseForm takes its address.
void FormResized();
}  // namespace

// The records, filled as far as they can be before their windows exist: the kinds
// create each window at the place its record gives. Positions are in the form's client
// area (792 x 554 pixels inside an 800 x 600 form with a menu bar), in three columns
// under the toolbar, clear of the status bar along the bottom.
ControlRecord ShowcaseForm{.Width = 800, .Height = 600, .OnResize = FormResized};
ControlRecord ShowcaseStatusBar;
ControlRecord Toolbar{.OnClick = ToolbarClicked};

// Left column: text and lists.
ControlRecord NameLabel{.Caption = "Name:", .X = 8, .Y = 48, .Width = 48, .Height = 24};
// OnClick receives the control's notifications in general, not just clicks, so NameChanged tests
// the notify code and reacts to EN_CHANGE alone.
ControlRecord NameEdit{.X = 60, .Y = 48, .Width = 198, .Height = 24, .OnClick = NameChanged};
ControlRecord NotesEdit{.Caption = "A multi-line edit box:\r\nReturn starts a new line,\r\nand it scrolls.",
                        .X = 8,
                        .Y = 80,
                        .Width = 250,
                        .Height = 64};
ControlRecord RichNotes{.Caption = "A rich edit box, of the class\r\nthat RICHED20.DLL brings.",
                        .X = 8,
                        .Y = 150,
                        .Width = 250,
                        .Height = 64};
ControlRecord FruitList{
    .X = 8, .Y = 220, .Width = 122, .Height = 104, .OnKeyUp = ListEntryPicked, .OnMouseUp = ListEntryPicked};
ControlRecord VegetableList{
    .X = 136, .Y = 220, .Width = 122, .Height = 104, .OnKeyUp = ListEntryPicked, .OnMouseUp = ListEntryPicked};
// The height of a drop-down combo box includes its open list, so 330 + 120 = 450 may reach past
// the scroll bar at 362: closed, the box takes up only its first line.
ControlRecord ColourCombo{.X = 8, .Y = 330, .Width = 250, .Height = 120, .OnClick = ColourPicked};
ControlRecord ScrollBar{.X = 8, .Y = 362, .Width = 250, .Height = 17};
ControlRecord Slider{.X = 8, .Y = 386, .Width = 250, .Height = 30};
ControlRecord Progress{.X = 8, .Y = 422, .Width = 250, .Height = 18};
ControlRecord CountEdit{.Caption = "5", .X = 8, .Y = 448, .Width = 80, .Height = 22};
ControlRecord CountUpDown{.X = 88, .Y = 448, .Width = 16, .Height = 22};

// Middle column: buttons, a panel and the smaller common controls.
ControlRecord OptionsGroup{.Caption = "Options", .X = 268, .Y = 44, .Width = 250, .Height = 96};
ControlRecord ShowPanelCheck{
    .Caption = "Show the panel", .X = 280, .Y = 62, .Width = 200, .Height = 20, .OnClick = ShowPanelClicked};
ControlRecord SmallRadio{.Caption = "Small", .X = 280, .Y = 86, .Width = 100, .Height = 20, .OnClick = SizeClicked};
ControlRecord LargeRadio{.Caption = "Large", .X = 280, .Y = 110, .Width = 100, .Height = 20, .OnClick = SizeClicked};
ControlRecord Panel{
    .Caption = "A panel: View > Toggle panel hides it.", .X = 268, .Y = 148, .Width = 250, .Height = 60};
ControlRecord DatePicker{.X = 268, .Y = 216, .Width = 250, .Height = 24};
ControlRecord Header{.X = 268, .Y = 248, .Width = 250, .Height = 24};
ControlRecord Tabs{.X = 268, .Y = 280, .Width = 250, .Height = 190};

// Right column: the list views and the tree.
ControlRecord RowsView{.X = 528, .Y = 44, .Width = 256, .Height = 120, .OnClick = RowClicked};
// Ends at 172 + 130 = 302, so the tree at 310 keeps the column's gap of 8 pixels. The right edge,
// 528 + 256 = 784, leaves the same margin in the 792 pixel client area.
ControlRecord IconsView{.X = 528, .Y = 172, .Width = 256, .Height = 130, .OnClick = IconClicked};
ControlRecord Tree{.X = 528, .Y = 310, .Width = 256, .Height = 160};
ControlRecord NameTip;

MenuItemRecord FileMenu = MenuItem("&File");
MenuItemRecord ClearItem = MenuItem("&Clear", ClearChosen);
MenuItemRecord ExitItem = MenuItem("E&xit", ExitChosen);
MenuItemRecord ViewMenu = MenuItem("&View");
MenuItemRecord TogglePanelItem = MenuItem("&Toggle panel", TogglePanelChosen);
MenuItemRecord StepProgressItem = MenuItem("&Step progress", StepProgressChosen);

StringDescriptor StatusText = {};
// Starts at 1 to agree with the check mark that BuildMiddleColumn sets. Afterwards ShowPanel
// changes the flag, the panel and the mark together.
int32_t PanelShown = 1;

namespace {

void AddMenu(MenuItemRecord& item, int32_t opensPopup) {
  CurrentObject = &item;
  AddMenuItem(ShowcaseForm, opensPopup);
}

// No call names a parent, so the order carries the grouping: Clear and Exit follow File, Toggle
// panel and Step progress follow View. Moving a line moves the item to another menu.
void BuildMenus() {
  AddMenu(FileMenu, 1);
  AddMenu(ClearItem, 0);
  AddMenu(ExitItem, 0);
  AddMenu(ViewMenu, 1);
  AddMenu(TogglePanelItem, 0);
  AddMenu(StepProgressItem, 0);
}

void Send(const ControlRecord& r, UINT message, WPARAM wParam, LPARAM lParam) {
  SendMessageA(r.Handle, message, wParam, lParam);
}

// Takes over whenever the last argument is a pointer, such as a string, a structure or a tree item
// handle. A literal 0 still goes to the LPARAM overload, because T cannot be deduced from an
// integer.
template <class T>
void Send(const ControlRecord& r, UINT message, WPARAM wParam, const T* data) {
  SendMessageA(r.Handle, message, wParam, reinterpret_cast<LPARAM>(data));
}

void AddStrings(const ControlRecord& r, UINT message, std::initializer_list<const char*> texts) {
  for (const char* text : texts) Send(r, message, 0, text);
}

void AddColumn(const ControlRecord& view, int index, const char* title, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = width;
  // The structure's field is not const, but inserting a column only reads the text.
  column.pszText = const_cast<LPSTR>(title);
  Send(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), &column);
}

// An item, and the texts of its sub-items from the second column on.
void AddRow(const ControlRecord& view, int index, std::initializer_list<const char*> texts) {
  // One structure serves the whole row, with iSubItem as the counter. For {"Row 1", "col A"} at
  // index 0, the first text inserts item 0, then iSubItem is 1 and the second text goes into
  // column 1. Rows must be added in rising order without gaps: an index past the end is appended
  // at a lower one, and the later texts would miss it.
  LVITEMA item{};
  item.iItem = index;
  for (const char* text : texts) {
    item.pszText = const_cast<LPSTR>(text);
    if (item.iSubItem == 0) {
      item.mask = LVIF_TEXT;
      Send(view, LVM_INSERTITEMA, 0, &item);
    } else {
      Send(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), &item);
    }
    ++item.iSubItem;
  }
}

HTREEITEM AddTreeItem(HTREEITEM parent, const char* text) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessageA(Tree.Handle, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The creation functions take no argument and find their record through CurrentObject, so it is
// set first.
void Create(ControlRecord& r, HWND (*kind)()) {
  CurrentObject = &r;
  kind();
}

void BuildToolbar() {
  Create(Toolbar, CreateToolbar);
  // The toolbar has to know the structure's size before it is given buttons.
  Send(Toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[3] = {};
  const char* const names[] = {"New", "Open", "Save"};
  for (int i = 0; i < 3; ++i) {
    // The ids run from 4001 to 4003. ToolbarClicked subtracts FirstToolbarCommand and uses the
    // rest as an index into its own list of names, so both lists must keep the same order.
    buttons[i].idCommand = FirstToolbarCommand + i;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_BUTTON;
    buttons[i].iString = reinterpret_cast<INT_PTR>(names[i]);
  }
  Send(Toolbar, TB_ADDBUTTONSA, 3, buttons);
  Send(Toolbar, TB_AUTOSIZE, 0, 0);
}

void BuildLeftColumn() {
  Create(NameLabel, CreateVCenteredLabel);
  Create(NameEdit, CreateEdit);
  Create(NotesEdit, CreateMultiLineEdit);
  Create(RichNotes, CreateRichEdit);

  Create(FruitList, CreateListBox);
  AddStrings(FruitList, LB_ADDSTRING, {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig"});
  Create(VegetableList, CreateSortedListBox);
  AddStrings(VegetableList, LB_ADDSTRING, {"Turnip", "Carrot", "Leek", "Bean", "Onion", "Kale"});
  Create(ColourCombo, CreateComboBox);
  AddStrings(ColourCombo, CB_ADDSTRING, {"Red", "Green", "Blue", "Yellow"});
  // Selects "Green". A selection made by message sends no notification, so ColourPicked does not
  // run.
  Send(ColourCombo, CB_SETCURSEL, 1, 0);

  Create(ScrollBar, CreateScrollBar);
  // FALSE puts off the redraw, which SetScrollPos then does once for both changes.
  SetScrollRange(ScrollBar.Handle, SB_CTL, 0, 100, FALSE);
  SetScrollPos(ScrollBar.Handle, SB_CTL, 30, TRUE);
  Create(Slider, CreateTrackBar);
  Send(Slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  Send(Slider, TBM_SETPOS, TRUE, 3);
  Create(Progress, CreateProgressBar);
  Send(Progress, PBM_SETPOS, 40, 0);

  // The up-down takes the box created just before it as its buddy, and sits at its
  // right end.
  Create(CountEdit, CreateEdit);
  Create(CountUpDown, CreateUpDown);
  // The range comes before the position, since a position outside the current range is clipped to
  // it. The 5 matches the caption of CountEdit.
  Send(CountUpDown, UDM_SETRANGE32, 0, 99);
  Send(CountUpDown, UDM_SETPOS32, 0, 5);
}

void BuildMiddleColumn() {
  Create(OptionsGroup, CreateGroupBox);
  Create(ShowPanelCheck, CreateCheckBox);
  Send(ShowPanelCheck, BM_SETCHECK, BST_CHECKED, 0);
  Create(SmallRadio, CreateRadioButton);
  Send(SmallRadio, BM_SETCHECK, BST_CHECKED, 0);
  Create(LargeRadio, CreateRadioButton);
  Create(Panel, CreatePanel);

  Create(DatePicker, CreateDateTimePicker);

  Create(Header, CreateHeader);
  const char* const titles[] = {"Header A", "Header B", "Header C"};
  for (int i = 0; i < 3; ++i) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    // Three items of 83 pixels take 249 of the header's 250.
    item.cxy = 83;
    item.pszText = const_cast<LPSTR>(titles[i]);
    Send(Header, HDM_INSERTITEMA, static_cast<WPARAM>(i), &item);
  }

  Create(Tabs, CreateTabControl);
  const char* const tabs[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(tabs[i]);
    Send(Tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), &item);
  }
}

void BuildRightColumn() {
  Create(RowsView, CreateReportListView);
  // The columns must exist before the rows, or the second text of a row would have no column to go
  // into.
  AddColumn(RowsView, 0, "Row", 120);
  AddColumn(RowsView, 1, "Column", 120);
  AddRow(RowsView, 0, {"Row 1", "col A"});
  AddRow(RowsView, 1, {"Row 2", "col B"});
  AddRow(RowsView, 2, {"Row 3", "col C"});

  Create(IconsView, CreateIconListView);
  AddRow(IconsView, 0, {"One"});
  AddRow(IconsView, 1, {"Two"});
  AddRow(IconsView, 2, {"Three"});

  Create(Tree, CreateTreeView);
  const HTREEITEM fruit = AddTreeItem(TVI_ROOT, "Fruit");
  AddTreeItem(fruit, "Apple");
  AddTreeItem(fruit, "Banana");
  const HTREEITEM vegetables = AddTreeItem(TVI_ROOT, "Vegetables");
  AddTreeItem(vegetables, "Carrot");
  AddTreeItem(vegetables, "Leek");
  // Expanding comes after the children are added, because an item without children has nothing to
  // expand.
  Send(Tree, TVM_EXPAND, TVE_EXPAND, fruit);
  Send(Tree, TVM_EXPAND, TVE_EXPAND, vegetables);

  // The tip shows while the pointer rests on the name box.
  Create(NameTip, CreateToolTip);
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId a window handle, so NameEdit must already exist and the left column has
  // to be built before this one. TTF_SUBCLASS lets the tip watch the box's mouse messages itself,
  // so the message loop need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ShowcaseForm.Handle;
  tool.uId = reinterpret_cast<UINT_PTR>(NameEdit.Handle);
  tool.lpszText = const_cast<LPSTR>("Type here: the status bar shows it");
  Send(NameTip, TTM_ADDTOOLA, 0, &tool);
}

// The toolbar docks at the top at the form's width, so it follows a new width too.
void FormResized() { Send(Toolbar, TB_AUTOSIZE, 0, 0); }

}  // namespace

void BuildShowcase() {
  // Comes first because ShowStatus and the handlers build their text in this string.
  ReserveString(StatusText, 64);

  CurrentObject = &ShowcaseForm;
  // Centring comes before CreateForm, which takes the window's place from the record.
  CenterOnScreen();
  CreateForm();
  SetCaption(ShowcaseTitle);
  BuildMenus();

  BuildToolbar();
  BuildLeftColumn();
  BuildMiddleColumn();
  BuildRightColumn();

  // The form moves the bar back to its bottom edge on every resize.
  CurrentObject = &ShowcaseStatusBar;
  CreateStatusBar();
  ShowcaseForm.StatusBar = ShowcaseStatusBar.Handle;
  ShowStatus(ReadyText);

  // ShowStatus has left CurrentObject on the status bar, so the form must be chosen again before
  // it is shown.
  CurrentObject = &ShowcaseForm;
  ShowAndUpdate();
}

int32_t MainRoutine() {
  RegisterAppClass(ClassRecord, "AppIco");
  BuildShowcase();
  return RunMessageLoop();
}
