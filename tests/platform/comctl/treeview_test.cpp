// The tree view: inserting, reading, deleting, expanding and selecting items, by
// message, mouse and keyboard, and what it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::MessageCase;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Builds small trees in a real tree view control and checks how it answers messages, what it
// notifies its parent of, how it reacts to mouse and keys, and what it paints. The fixture class
// wraps the message structures in helpers, and Fill creates the five items whose handles the tests
// share as members. Hooks installed with SetHook see the parent's messages while they are being
// sent, so a test can record, refuse or act in the middle of an operation, whereas Codes and
// Messages read the log afterwards. Tests with simulated input show the window first and pump
// before checking.
constexpr int kId = 61;

class TreeViewTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }

  // The base style 0x50010004 is WS_CHILD, WS_VISIBLE, WS_TABSTOP and TVS_LINESATROOT. The last
  // one gives root items an indent column of their own, which the button click and the 2 * 19
  // label position depend on. The client edge makes the client area smaller than 220 by 200.
  HWND Make(DWORD extra = 0) {
    return Create(WC_TREEVIEWA, 0x50010004 | extra, 10, 10, 220, 200, kId, WS_EX_CLIENTEDGE);
  }

  // Returns null when the control refuses the item, for example for an unknown parent. The param
  // value comes back in notifications, where it identifies an item even after its handle is gone.
  static HTREEITEM Insert(HWND tree, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }

  // The item matters for relative codes such as TVGN_NEXT or TVGN_CHILD. For TVGN_ROOT and
  // TVGN_CARET the default null is enough.
  static HTREEITEM Next(HWND tree, UINT code, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }

  static std::string Text(HWND tree, HTREEITEM item, int capacity = 64) {
    char buffer[80];
    // The filler keeps a leftover zero from passing for the terminator that the control has to
    // write itself.
    std::memset(buffer, '#', sizeof(buffer));
    TVITEMA request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = buffer;
    request.cchTextMax = capacity;
    if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&request))) return "<none>";
    return buffer;
  }

  static UINT State(HWND tree, HTREEITEM item) {
    TVITEMA request{};
    request.mask = TVIF_STATE;
    request.hItem = item;
    // The control reports just the state bits named in stateMask, so ask for the full set and let
    // callers test single flags. If the read fails, the zeroed request yields 0.
    request.stateMask = ~0u;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&request));
    return request.state;
  }

  // Gives the label's rectangle, or the whole row when textOnly is false, in client coordinates.
  // An item that is not shown, such as a child of a collapsed parent, gives an empty rectangle, so
  // expand before measuring.
  static RECT ItemRect(HWND tree, HTREEITEM item, bool textOnly = true) {
    RECT r{};
    // TVM_GETITEMRECT takes the item handle in the first bytes of the same RECT that it fills on
    // return. Copying the bytes avoids writing a handle through a RECT pointer.
    std::memcpy(&r, &item, sizeof(item));
    if (!SendMessageA(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r))) return RECT{};
    return r;
  }

  // fruit (apple, pear), vegetables (leek)
  void Fill(HWND tree) {
    fruit = Insert(tree, TVI_ROOT, "fruit", TVI_LAST, 1);
    pear = Insert(tree, fruit, "pear", TVI_LAST, 3);
    // Apple is inserted after pear but placed first, so the order shown differs from the order of
    // creation. The params 1 to 5 follow the shown order: fruit, apple, pear, vegetables, leek.
    apple = Insert(tree, fruit, "apple", TVI_FIRST, 2);
    vegetables = Insert(tree, TVI_ROOT, "vegetables", TVI_LAST, 4);
    leek = Insert(tree, vegetables, "leek", TVI_LAST, 5);
  }

  // Set by Fill and valid for the tree it filled last. A handle stays in its member after the item
  // is deleted, and some tests use that on purpose.
  HTREEITEM fruit = nullptr, apple = nullptr, pear = nullptr, vegetables = nullptr, leek = nullptr;
};

TEST_F(TreeViewTest, InsertBuildsTheHierarchy) {
  const HWND tree = Make();
  Fill(tree);
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(Next(tree, TVGN_ROOT), fruit);
  EXPECT_EQ(Next(tree, TVGN_NEXT, fruit), vegetables);
  EXPECT_EQ(Next(tree, TVGN_NEXT, vegetables), nullptr);
  EXPECT_EQ(Next(tree, TVGN_PREVIOUS, vegetables), fruit);
  EXPECT_EQ(Next(tree, TVGN_CHILD, fruit), apple);
  EXPECT_EQ(Next(tree, TVGN_NEXT, apple), pear);
  EXPECT_EQ(Next(tree, TVGN_PARENT, pear), fruit);
  EXPECT_EQ(Next(tree, TVGN_PARENT, fruit), nullptr);

  // TVI_SORT places fig by its text between apple and pear. Inserting plum after apple then gives
  // apple, plum, fig, pear.
  const HTREEITEM fig = Insert(tree, fruit, "fig", TVI_SORT);
  EXPECT_EQ(Next(tree, TVGN_NEXT, apple), fig);
  const HTREEITEM plum = Insert(tree, fruit, "plum", apple);
  EXPECT_EQ(Next(tree, TVGN_NEXT, apple), plum);
  EXPECT_EQ(Insert(tree, fruit, "kiwi", leek), nullptr) << "after an item of another parent";
  // 0x7777 is no item's handle, so the control has to check a parent before using it. The null
  // structure in the next check must likewise be answered with 0.
  EXPECT_EQ(Insert(tree, reinterpret_cast<HTREEITEM>(0x7777), "orphan"), nullptr);
  EXPECT_EQ(SendMessageA(tree, TVM_INSERTITEMA, 0, 0), 0);
}

TEST_F(TreeViewTest, ItemsAreReadAndChanged) {
  const HWND tree = Make();
  Fill(tree);
  EXPECT_EQ(Text(tree, vegetables), "vegetables");
  // A capacity of 4 holds three letters and the zero, so "vegetables" is cut to "veg". A capacity
  // of 1 leaves room for the zero alone.
  EXPECT_EQ(Text(tree, vegetables, 4), "veg");
  EXPECT_EQ(Text(tree, vegetables, 1), "");

  TVITEMA change{};
  change.mask = TVIF_TEXT | TVIF_PARAM;
  change.hItem = pear;
  change.pszText = const_cast<LPSTR>("quince");
  change.lParam = 33;
  EXPECT_TRUE(SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  TVITEMA read{};
  // The mask asks for no text, so pszText may stay null. Text goes through its own helper below.
  read.mask = TVIF_PARAM | TVIF_CHILDREN;
  read.hItem = pear;
  ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.lParam, 33);
  EXPECT_EQ(read.cChildren, 0);
  EXPECT_EQ(Text(tree, pear), "quince");
  read.hItem = reinterpret_cast<HTREEITEM>(0x12345);
  EXPECT_FALSE(SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
}

TEST_F(TreeViewTest, DeletingASubtreeTellsTheParentOfEachItem) {
  const HWND tree = Make();
  Fill(tree);
  std::vector<LPARAM> deleted;
  // The hook records the param and not the handle, since the item is being removed while the
  // parent is told. For TVN_DELETEITEM the removed item is described in itemOld.
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_DELETEITEMA) {
      deleted.push_back(reinterpret_cast<NMTREEVIEWA*>(lparam)->itemOld.lParam);
    }
    return std::nullopt;
  });
  EXPECT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(fruit)));
  // The params 2, 3, 1 stand for apple, pear and then fruit itself, so a parent can release
  // per-item data before that of the item above.
  EXPECT_EQ(deleted, (std::vector<LPARAM>{2, 3, 1})) << "children first, in their order";
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(tree, apple), "<none>") << "a deleted item's handle finds nothing";
  // Apple went with its parent, so deleting it again must fail cleanly through the stale handle.
  EXPECT_FALSE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(apple)));
  EXPECT_EQ(Next(tree, TVGN_ROOT), vegetables);

  // TVI_ROOT stands for the whole tree. Vegetables and leek go too, which brings the recorded
  // deletions from 3 to 5.
  EXPECT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(deleted.size(), 5u);
}

TEST_F(TreeViewTest, ExpandAnswersAndNotifiesTheFirstTimeOnly) {
  const HWND tree = Make();
  Fill(tree);
  // While fruit is collapsed its children do not count as visible, so the walk goes straight to
  // the next root.
  EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, fruit), vegetables);
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fruit)));
  // The first expansion sends the pair, asking before and reporting after. It also marks the item
  // as expanded once, which silences the later TVM_EXPAND calls on it.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}));
  EXPECT_TRUE(State(tree, fruit) & TVIS_EXPANDED);
  EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, fruit), apple);
  EXPECT_EQ(Next(tree, TVGN_NEXTVISIBLE, pear), vegetables);

  Log().clear();
  // The answers are not symmetric: expanding an open item still says TRUE, collapsing a closed one
  // says FALSE. The toggle at the end leaves fruit open again, which the collapse with reset below
  // needs.
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fruit))) << "already expanded";
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(fruit)));
  EXPECT_FALSE(SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(fruit))) << "already collapsed";
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(fruit)));
  EXPECT_TRUE(Codes().empty());
  EXPECT_FALSE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leek))) << "no children";

  // Collapse-reset removes the children and forgets the first expansion.
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(fruit)));
  EXPECT_EQ(Next(tree, TVGN_CHILD, fruit), nullptr);
  // With this flag cleared and the children gone, a program can fill the branch anew and be
  // notified on the next expansion as on the first.
  EXPECT_FALSE(State(tree, fruit) & TVIS_EXPANDEDONCE);
}

TEST_F(TreeViewTest, ARefusedExpansionStaysCollapsed) {
  const HWND tree = Make();
  Fill(tree);
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // TRUE as the answer to TVN_ITEMEXPANDING forbids the expansion. Other messages get nullopt,
    // which supplies no answer of the hook's own.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_ITEMEXPANDINGA) return TRUE;
    return std::nullopt;
  });
  EXPECT_FALSE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fruit)));
  EXPECT_FALSE(State(tree, fruit) & TVIS_EXPANDED);
}

TEST_F(TreeViewTest, SelectingNotifiesAndShowsTheItem) {
  const HWND tree = Make();
  Fill(tree);
  NMTREEVIEWA changed{};
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_SELCHANGEDA) {
      // Copy the structure, because the pointer is good just for the duration of the notification.
      changed = *reinterpret_cast<NMTREEVIEWA*>(lparam);
    }
    return std::nullopt;
  });
  // Fruit is still collapsed here, so selecting pear must also open its parent.
  EXPECT_TRUE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(pear)));
  EXPECT_EQ(Next(tree, TVGN_CARET), pear);
  EXPECT_TRUE(State(tree, pear) & TVIS_SELECTED);
  EXPECT_TRUE(State(tree, fruit) & TVIS_EXPANDED) << "its parent opened to show it";
  const auto codes = Codes();
  EXPECT_EQ(codes.back(), static_cast<UINT>(TVN_SELCHANGEDA));
  // The opening of fruit may send notifications of its own, so the test fixes the last code and
  // merely looks for TVN_SELCHANGING among the rest.
  EXPECT_NE(std::find(codes.begin(), codes.end(), TVN_SELCHANGINGA), codes.end());
  // A selection made by message has no input behind it, hence TVC_UNKNOWN. The click test expects
  // TVC_BYMOUSE instead.
  EXPECT_EQ(changed.action, static_cast<UINT>(TVC_UNKNOWN));
  EXPECT_EQ(changed.itemNew.hItem, pear);
  EXPECT_EQ(changed.itemOld.hItem, nullptr);
  EXPECT_EQ(changed.itemNew.lParam, 3);

  // Deleting the caret moves it to the item beside it.
  EXPECT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(pear)));
  // Pear was the last child, so with no sibling after it the caret goes back to apple. The hook is
  // still installed and has overwritten the earlier notification with this change.
  EXPECT_EQ(Next(tree, TVGN_CARET), apple);
  EXPECT_EQ(changed.itemNew.hItem, apple);
}

TEST_F(TreeViewTest, ClickReportsNmClickThenSelects) {
  const HWND tree = Make();
  Fill(tree);
  Show();
  // The start value 1 is neither null nor a real item, so the null expected later proves that the
  // hook ran and found no caret. The 99 for action plays the same part, as it is no TVC_ value.
  HTREEITEM caretDuringClick = reinterpret_cast<HTREEITEM>(1);
  UINT action = 99;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg != WM_NOTIFY) return std::nullopt;
    const UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
    // This asks the tree for its caret from inside its own notification, so the control must
    // answer messages while it waits for the parent.
    if (code == NM_CLICK) caretDuringClick = Next(tree, TVGN_CARET);
    if (code == TVN_SELCHANGEDA) action = reinterpret_cast<NMTREEVIEWA*>(lparam)->action;
    return std::nullopt;
  });
  const RECT label = ItemRect(tree, vegetables);
  ASSERT_TRUE(w32x::Click(tree, label.left + 5, (label.top + label.bottom) / 2));
  Pump();
  EXPECT_EQ(Next(tree, TVGN_CARET), vegetables);
  EXPECT_EQ(caretDuringClick, nullptr) << "NM_CLICK comes before the selection changes";
  EXPECT_EQ(action, static_cast<UINT>(TVC_BYMOUSE));
  std::vector<UINT> codes;
  for (UINT code : Codes()) {
    // The click also gives the tree the focus. That notification is left out so that the
    // comparison covers the click and the selection alone.
    if (code != NM_SETFOCUS) codes.push_back(code);
  }
  EXPECT_EQ(codes, (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
  const auto notes = Messages(WM_NOTIFY);
  // A WM_NOTIFY names its sender twice, in wparam and in the header, and both must be the
  // control's id.
  EXPECT_EQ(notes.back().wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes.back().header.idFrom, static_cast<UINT_PTR>(kId));
  EXPECT_EQ(GetFocus(), tree);
}

TEST_F(TreeViewTest, TheButtonTogglesAndADoubleClickToo) {
  const HWND tree = Make(TVS_HASBUTTONS | TVS_HASLINES);
  Fill(tree);
  Show();
  const RECT label = ItemRect(tree, fruit);
  // The button sits in the indent column left of the label.
  ASSERT_TRUE(w32x::Click(tree, label.left - 19 / 2, (label.top + label.bottom) / 2));
  Pump();
  EXPECT_TRUE(State(tree, fruit) & TVIS_EXPANDED);
  std::vector<UINT> codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), TVN_ITEMEXPANDEDA), codes.end());
  // The whole log is searched, so a selection at any point during the button click would be
  // noticed.
  EXPECT_EQ(std::find(codes.begin(), codes.end(), TVN_SELCHANGEDA), codes.end()) << "the button does not select";

  // A double click on a label toggles as well, notifying every time.
  Wait(600);
  // The pause before this is longer than the usual double click time of 500 ms, so the button
  // click and the next click are not taken for a pair. Clearing the log drops the notifications of
  // the first expansion.
  Log().clear();
  ASSERT_TRUE(w32x::Click(tree, label.left + 5, (label.top + label.bottom) / 2));
  ASSERT_TRUE(w32x::Click(tree, label.left + 5, (label.top + label.bottom) / 2));
  Pump();
  // The button had opened fruit, so the double click closes it.
  EXPECT_FALSE(State(tree, fruit) & TVIS_EXPANDED);
  codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
  // Fruit has already been expanded once, yet the parent is told again. Mouse toggles differ in
  // this from repeated TVM_EXPAND messages, which stay silent.
  EXPECT_NE(std::find(codes.begin(), codes.end(), TVN_ITEMEXPANDINGA), codes.end());
}

TEST_F(TreeViewTest, ArrowKeysWalkAndOpenTheTree) {
  const HWND tree = Make();
  Fill(tree);
  Show();
  // Simulated keys go to the focused window, so the tree needs the focus first.
  SetFocus(tree);
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(fruit));
  w32x::PressKey(VK_RIGHT);  // opens fruit
  Pump();
  EXPECT_TRUE(State(tree, fruit) & TVIS_EXPANDED);
  // Right on a closed item opens it and leaves the caret there. It takes a second press to step to
  // the child.
  EXPECT_EQ(Next(tree, TVGN_CARET), fruit);
  w32x::PressKey(VK_RIGHT);  // to its first child
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(Next(tree, TVGN_CARET), pear);
  w32x::PressKey(VK_DOWN);
  Pump();
  // Down follows the visible rows across levels: after pear, the last child of fruit, comes the
  // root vegetables.
  EXPECT_EQ(Next(tree, TVGN_CARET), vegetables);
  // Up returns from vegetables to pear. Pear has nothing to close, so Left moves to its parent,
  // while Left on the open parent closes it.
  w32x::PressKey(VK_UP);
  w32x::PressKey(VK_LEFT);  // to the parent
  Pump();
  EXPECT_EQ(Next(tree, TVGN_CARET), fruit);
  w32x::PressKey(VK_LEFT);  // closes it
  Pump();
  EXPECT_FALSE(State(tree, fruit) & TVIS_EXPANDED);
}

TEST_F(TreeViewTest, DrawsLinesButtonsAndTheSelection) {
  const HWND tree = Make(TVS_HASBUTTONS | TVS_HASLINES);
  Fill(tree);
  // Apple must be on show before it is measured, since a hidden item has no rectangle.
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fruit));
  Show();
  SetFocus(tree);
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(apple));
  Pump();
  const RECT label = ItemRect(tree, apple);
  const RECT highlight = InkBox(tree, GetSysColor(COLOR_HIGHLIGHT));
  // The bounding box of highlight pixels must match the label exactly, so the selection neither
  // spills into the indent nor covers the rest of the row. Comparing the texts prints both
  // rectangles on a mismatch.
  EXPECT_EQ(RectText(highlight), RectText(label));
  // One column of 19 belongs to the root level because of TVS_LINESATROOT, the second to the child
  // level, so the label starts at 38.
  EXPECT_EQ(label.left, 2 * 19) << "a child is indented one level past the root's";

  // The button of the collapsed "vegetables": a framed box with a plus.
  const RECT row = ItemRect(tree, vegetables, false);
  // The vegetables label starts at 19, so cx is 19 - 9 = 10, about the middle of the root's indent
  // column.
  const int cx = ItemRect(tree, vegetables).left - 19 / 2, cy = (row.top + row.bottom) / 2;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The frame lies 4 pixels from the centre on either side, which makes a box 9 pixels wide.
  EXPECT_EQ(w32x::ClientPixel(tree, cx - 4, cy), shadow);
  EXPECT_EQ(w32x::ClientPixel(tree, cx + 4, cy), shadow);
  // A point above the centre belongs to the plus alone. The minus of an open item would have just
  // the horizontal stroke, which the next check covers.
  EXPECT_EQ(w32x::ClientPixel(tree, cx, cy - 2), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(w32x::ClientPixel(tree, cx + 2, cy), GetSysColor(COLOR_WINDOWTEXT));
  // Dotted lines in the indent.
  const RECT indent{0, label.top, label.left, label.bottom};
  // Apple has no children and so no button, which means that shadow pixels left of its label come
  // from the lines.
  EXPECT_GT(CountPixels(tree, shadow, &indent), 5);
}

// The messages of indent, height, colours, hit testing, sorting and scrolling into
// view, each with its documented answer and effect.
TEST_F(TreeViewTest, MessagesAnswerAsDocumented) {
  const HWND tree = Make();
  Fill(tree);
  // Cherry goes in front of apple, and zucchini below in front of fruit, so both levels start out
  // of order and sorting has a visible effect.
  Insert(tree, fruit, "cherry", TVI_FIRST);                                  // cherry, apple, pear
  const HTREEITEM zucchini = Insert(tree, TVI_ROOT, "zucchini", TVI_FIRST);  // zucchini, fruit, vegetables
  std::vector<HTREEITEM> filler;
  // Thirty more rows make the tree taller than its client area, which the scrolling cases need.
  // The leading '~' has a higher character code than the letters, so the fillers are expected to
  // sort behind the three named roots.
  for (int i = 0; i < 30; ++i) filler.push_back(Insert(tree, TVI_ROOT, "~filler"));
  Show();
  const RECT client = [&] {
    RECT r;
    GetClientRect(tree, &r);
    return r;
  }();
  const auto height = [&] { return static_cast<int>(SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0)); };
  // Taken before any row changes the height, as the value that -1 has to restore.
  const LRESULT defaultHeight = height();
  // Starts at the first child and follows the siblings, so the names come in the order shown. With
  // TVI_ROOT it lists the root items.
  const auto children = [&](HTREEITEM parent) {
    std::vector<std::string> names;
    for (HTREEITEM c = Next(tree, TVGN_CHILD, parent); c; c = Next(tree, TVGN_NEXT, c)) names.push_back(Text(tree, c));
    return names;
  };
  const auto rootNames = [&] {
    std::vector<std::string> names = children(TVI_ROOT);
    // Keeps the three leading names and drops the fillers. It assumes at least three roots, as a
    // shorter list would be padded with empty strings.
    names.resize(3);
    return names;
  };

  TVHITTESTINFO onLabel{}, corner{}, onIndent{};
  const RECT fruitLabel = ItemRect(tree, fruit);
  onLabel.pt = POINT{fruitLabel.left + 2, (fruitLabel.top + fruitLabel.bottom) / 2};
  corner.pt = POINT{-3, -3};
  // Expand before measuring apple, or its rectangle would be empty. Fruit's own label, measured
  // earlier, stays where it is because the children open below it.
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, Ptr(fruit));
  const RECT appleLabel = ItemRect(tree, apple);
  // Three pixels left of the label is still inside the indent. The point stays good for the hit
  // test because an earlier row sets the indent back to 19.
  onIndent.pt = POINT{appleLabel.left - 3, appleLabel.top + 1};
  // Two unusual colours, so that counting their pixels finds what the tree painted with them and
  // not ordinary system colours.
  const COLORREF back = RGB(10, 200, 30), ink = RGB(200, 20, 140);

  RunMessageTable(
      tree,
      {
          {"GETINDENT: the width children are indented by", TVM_GETINDENT, 0, 0, appleLabel.left - fruitLabel.left},
          {"SETINDENT: returns nothing", TVM_SETINDENT, 30, 0, std::nullopt,
           [&] { EXPECT_EQ(ItemRect(tree, apple).left - ItemRect(tree, fruit).left, 30); }},
          {"GETINDENT reads it back", TVM_GETINDENT, 0, 0, 30},
          {"SETINDENT below the minimum takes the minimum", TVM_SETINDENT, 0, 0, std::nullopt,
           [&] { EXPECT_GT(SendMessageA(tree, TVM_GETINDENT, 0, 0), 0); }},
          {"SETINDENT back", TVM_SETINDENT, 19, 0, std::nullopt},

          {"HITTEST on a label", TVM_HITTEST, 0, Ptr(&onLabel), reinterpret_cast<LRESULT>(fruit),
           [&] {
             // Besides returning the item, the message writes flags and item into the caller's
             // structure, so both ways of answering are checked.
             EXPECT_EQ(onLabel.flags, UINT{TVHT_ONITEMLABEL});
             EXPECT_EQ(onLabel.hItem, fruit);
           }},
          {"HITTEST in a child's indent", TVM_HITTEST, 0, Ptr(&onIndent), reinterpret_cast<LRESULT>(apple),
           [&] { EXPECT_EQ(onIndent.flags, UINT{TVHT_ONITEMINDENT}); }},
          {"HITTEST above and left of the client area: both flags", TVM_HITTEST, 0, Ptr(&corner), 0,
           [&] {
             // A point beyond a corner is outside in two directions, and the flags must name both
             // while no item is reported.
             EXPECT_EQ(corner.flags, UINT{TVHT_ABOVE | TVHT_TOLEFT});
             EXPECT_EQ(corner.hItem, nullptr);
           }},
          {"HITTEST without a structure", TVM_HITTEST, 0, 0, 0},

          {"GETITEMHEIGHT: the default, at least the font's", TVM_GETITEMHEIGHT, 0, 0, defaultHeight},
          {"SETITEMHEIGHT odd: rounded down to even, returns the previous", TVM_SETITEMHEIGHT, 21, 0, defaultHeight,
           [&] {
             // Without TVS_NONEVENHEIGHT heights are kept even, so 21 becomes 20. The row count
             // that follows divides by this 20 and drops a partly shown row: a client height of
             // 196 gives 9.
             EXPECT_EQ(height(), 20);
             // Zucchini and fruit are neighbouring rows at this point, before the sort, so the
             // distance between their tops is one item height.
             const RECT first = ItemRect(tree, zucchini, false), second = ItemRect(tree, fruit, false);
             EXPECT_EQ(second.top - first.top, 20) << "rows stand one item height apart";
           }},
          {"GETVISIBLECOUNT: the rows wholly inside the client area", TVM_GETVISIBLECOUNT, 0, 0, client.bottom / 20},
          {"SETITEMHEIGHT below 1 is 1", TVM_SETITEMHEIGHT, 0, 0, 20, [&] { EXPECT_EQ(height(), 1); }},
          {"SETITEMHEIGHT -1: back to the default", TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0, 1,
           [&] { EXPECT_EQ(height(), defaultHeight); }},
          {"GETVISIBLECOUNT at the default height", TVM_GETVISIBLECOUNT, 0, 0, client.bottom / defaultHeight},

          {"GETBKCOLOR: -1 while the system colour is used", TVM_GETBKCOLOR, 0, 0, -1},
          {"SETBKCOLOR returns the previous colour", TVM_SETBKCOLOR, 0, static_cast<LPARAM>(back), -1,
           [&] {
             // Let the tree repaint before its pixels are counted, otherwise the old picture would
             // be examined.
             Pump();
             EXPECT_GT(CountPixels(tree, back), 0);
           }},
          {"GETBKCOLOR reads it back", TVM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(back)},
          {"SETBKCOLOR -1: the system colour again", TVM_SETBKCOLOR, 0, -1, static_cast<LRESULT>(back),
           [&] {
             Pump();
             EXPECT_EQ(CountPixels(tree, back), 0);
           }},
          {"GETTEXTCOLOR: -1 while the system colour is used", TVM_GETTEXTCOLOR, 0, 0, -1},
          {"SETTEXTCOLOR returns the previous colour", TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ink), -1,
           [&] {
             Pump();
             // Vegetables is not selected, so its label is drawn in the plain text colour.
             // Counting inside the label ties the colour to the text.
             const RECT label = ItemRect(tree, vegetables);
             EXPECT_GT(CountPixels(tree, ink, &label), 0);
           }},
          {"GETTEXTCOLOR reads it back", TVM_GETTEXTCOLOR, 0, 0, static_cast<LRESULT>(ink)},
          {"SETTEXTCOLOR -1", TVM_SETTEXTCOLOR, 0, -1, static_cast<LRESULT>(ink)},

          {"SORTCHILDREN of the root, one level", TVM_SORTCHILDREN, FALSE, Ptr(TVI_ROOT), TRUE,
           [&] {
             EXPECT_EQ(rootNames(), (std::vector<std::string>{"fruit", "vegetables", "zucchini"}));
             // Cherry still comes before apple, so the flat sort has left the children of fruit
             // alone. The recursive row afterwards puts apple first.
             EXPECT_EQ(children(fruit), (std::vector<std::string>{"cherry", "apple", "pear"})) << "not recursive";
           }},
          {"SORTCHILDREN recursive", TVM_SORTCHILDREN, TRUE, Ptr(TVI_ROOT), TRUE,
           [&] {
             EXPECT_EQ(children(fruit), (std::vector<std::string>{"apple", "cherry", "pear"}));
           }},
          {"SORTCHILDREN of an unknown item", TVM_SORTCHILDREN, FALSE, 0x7777, FALSE},
      });

  // Scrolling an item into view answers TRUE only when it scrolled without expanding.
  SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, Ptr(fruit));
  const HTREEITEM last = filler.back();
  RunMessageTable(
      tree, {
                {"ENSUREVISIBLE on a shown item: nothing to do", TVM_ENSUREVISIBLE, 0, Ptr(fruit), FALSE},
                {"ENSUREVISIBLE far below scrolls", TVM_ENSUREVISIBLE, 0, Ptr(last), TRUE,
                 [&] {
                   // Measure the whole row and not the label, since the row must fit between the
                   // top and bottom of the client area.
                   const RECT r = ItemRect(tree, last, false);
                   EXPECT_GE(r.top, 0);
                   EXPECT_LE(r.bottom, client.bottom);
                   EXPECT_NE(Next(tree, TVGN_FIRSTVISIBLE), zucchini);
                 }},
                {"ENSUREVISIBLE on a hidden child expands its parent: FALSE", TVM_ENSUREVISIBLE, 0, Ptr(pear), FALSE,
                 [&] {
                   // The answer is FALSE even though the view had to come back from the far end,
                   // because the parent was expanded. A caller cannot read FALSE as "nothing
                   // moved".
                   EXPECT_TRUE(State(tree, fruit) & TVIS_EXPANDED);
                   const RECT r = ItemRect(tree, pear, false);
                   EXPECT_GE(r.top, 0);
                   EXPECT_LE(r.bottom, client.bottom);
                 }},
                {"ENSUREVISIBLE on an unknown item", TVM_ENSUREVISIBLE, 0, 0x7777, FALSE},
            });

  // With TVS_NONEVENHEIGHT an odd height stays odd.
  const HWND uneven = Create(WC_TREEVIEWA, WS_CHILD | WS_VISIBLE | TVS_NONEVENHEIGHT, 240, 10, 100, 100, kId + 1);
  RunMessageTable(uneven, {
                              {"SETITEMHEIGHT odd with TVS_NONEVENHEIGHT", TVM_SETITEMHEIGHT, 21, 0, std::nullopt},
                              {"GETITEMHEIGHT", TVM_GETITEMHEIGHT, 0, 0, 21},
                          });
}

TEST_F(TreeViewTest, AParentMayDestroyTheTreeInANotification) {
  const HWND tree = Make();
  Fill(tree);
  Show();
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // The window disappears while the control is still in the middle of handling the click. Once
    // the notification returns, the control must not go on to select the item or use data that
    // belonged to the window.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_SELCHANGINGA) DestroyWindow(tree);
    return std::nullopt;
  });
  // Measure before clicking, as the tree no longer exists afterwards.
  const RECT label = ItemRect(tree, fruit);
  ASSERT_TRUE(w32x::Click(tree, label.left + 5, (label.top + label.bottom) / 2));
  Pump();
  EXPECT_FALSE(IsWindow(tree));
}

}  // namespace
