// The text reads on real controls after scripted typing and choosing: the caption read,
// the item read of list boxes and combo boxes, the list view's item and sub-item read;
// which results come from the temporary pool; and which notifications of list-like
// controls reach OnClick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kinds_fixture.h"
#include "support/child_process.h"

namespace {

ControlRecord Edit;
ControlRecord Button;
ControlRecord Label;
ControlRecord List;
ControlRecord Combo;
ControlRecord View;

std::vector<int32_t> ClickCodes;
void RecordClickCode() { ClickCodes.push_back(EventContext.NotifyCode); }

class TextReadsTest : public KindsFixture {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    MakeForm(Form);
    CurrentObject = &Form;
    Form.Width = 640;
    Form.Height = 480;
    ApplyPosition();
  }

  // A list box with the given items, 20 pixels a line or so, at the left.
  static void MakeList(std::initializer_list<const char*> items) {
    CurrentObject = &List;
    CreateListBox();
    Place(List, 10, 10, 150, 120);
    for (const char* item : items) SendMessageA(List.Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Pump();
  }

  // A left click on item i of a list box.
  static void ClickItem(HWND list, int i) {
    RECT r{};
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    ASSERT_TRUE(w32x::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Pump();
  }
};

// A text read that found something: its characters in a pool descriptor whose Length
// and HighWater are the text's.
void ExpectTemporary(const TextResult& t, const std::string& text) {
  EXPECT_EQ(Text(t), text);
  EXPECT_EQ(t.Length, static_cast<int32_t>(text.size()));
  EXPECT_EQ(t.Chars[t.Length], '\0');
  const StringDescriptor* d = PoolDescriptorOf(t.Chars);
  ASSERT_NE(d, nullptr) << "not a temporary string";
  EXPECT_EQ(d, TempStringCursor);
}

void ExpectFixedEmpty(const TextResult& t) {
  EXPECT_EQ(t.Chars, EmptyString);
  EXPECT_EQ(t.Length, 0);
}

TEST_F(TextReadsTest, TheCaptionOfAnEditBoxIsWhatTheUserTyped) {
  CurrentObject = &Edit;
  CreateEdit();
  Place(Edit, 10, 10, 200, 24);
  SetCaption("");
  Pump();
  ClickMiddle(Edit.Handle);
  w32x::TypeText("hello");
  Pump();

  ReadObject = &Edit;
  const TextResult t = GetCaption();
  ExpectTemporary(t, "hello");
  // Reserved for the length and five more, then measured.
  const StringDescriptor& d = *TempStringCursor;
  EXPECT_EQ(d.Length, 5);
  EXPECT_EQ(d.HighWater, 5);
  EXPECT_GE(d.Capacity, (5 + 5 + 16) ^ 3);
  EXPECT_EQ(Edit.Caption, std::string());  // the record keeps what it was given
}

TEST_F(TextReadsTest, TheCaptionOfAButtonIsItsWholeText) {
  CurrentObject = &Button;
  CreateButton();
  SetCaption("hide CANVAS");
  ReadObject = &Button;
  const TextResult t = GetCaption();
  ExpectTemporary(t, "hide CANVAS");
  EXPECT_EQ(t.Length, 11);
}

TEST_F(TextReadsTest, AWindowWithoutTextOrNoWindowGivesTheFixedEmptyString) {
  CurrentObject = &Label;
  CreateLabel();
  ASSERT_EQ(GetWindowTextLengthA(Label.Handle), 0);
  ReadObject = &Label;
  ExpectFixedEmpty(GetCaption());
  ControlRecord unmade;
  ReadObject = &unmade;
  ExpectFixedEmpty(GetCaption());
  EXPECT_EQ(TempStringCursor, nullptr);  // no temporary string was taken
}

TEST_F(TextReadsTest, TheCaptionOfAStatusBarIsItsText) {
  ControlRecord bar;
  CurrentObject = &bar;
  CreateStatusBar();
  SendMessageA(bar.Handle, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("ready"));
  ReadObject = &bar;
  ExpectTemporary(GetCaption(), "ready");
}

TEST_F(TextReadsTest, EachReadTakesTheNextDescriptorOfThePool) {
  CurrentObject = &Button;
  CreateButton();
  SetCaption("one");
  ReadObject = &Button;
  const TextResult first = GetCaption();
  CurrentObject = &Button;
  SetCaption("two");
  const TextResult second = GetCaption();
  EXPECT_NE(first.Chars, second.Chars);
  EXPECT_EQ(Text(first), "one");  // still valid
  EXPECT_EQ(Text(second), "two");
  EXPECT_EQ(PoolDescriptorOf(first.Chars), &TempStringPool[0]);
  EXPECT_EQ(PoolDescriptorOf(second.Chars), &TempStringPool[1]);
}

TEST_F(TextReadsTest, TheItemThatAClickSelectedIsReadBack) {
  MakeList({"Apple", "Banana", "Cherry"});
  ClickItem(List.Handle, 1);
  const auto selected = static_cast<int32_t>(SendMessageA(List.Handle, LB_GETCURSEL, 0, 0));
  ASSERT_EQ(selected, 1);
  ReadObject = &List;
  ExpectTemporary(GetItemText(LB_GETTEXTLEN, selected), "Banana");
  ExpectTemporary(GetItemText(LB_GETTEXTLEN, 2), "Cherry");
}

TEST_F(TextReadsTest, AnEmptyItemGivesTheFixedEmptyStringAndAMissingOneAnEmptyTemporary) {
  MakeList({"", "Banana"});
  ReadObject = &List;
  ExpectFixedEmpty(GetItemText(LB_GETTEXTLEN, 0));
  EXPECT_EQ(TempStringCursor, nullptr);

  // LB_ERR (-1) is not 0: a temporary string is taken, and nothing is fetched into it.
  ASSERT_EQ(SendMessageA(List.Handle, LB_GETTEXTLEN, 7, 0), LB_ERR);
  const TextResult missing = GetItemText(LB_GETTEXTLEN, 7);
  ExpectTemporary(missing, "");
  EXPECT_EQ(TempStringCursor, &TempStringPool[0]);
}

TEST_F(TextReadsTest, AnItemReadWithoutAWindowIsEmpty) {
  ControlRecord unmade;
  ReadObject = &unmade;
  ExpectFixedEmpty(GetItemText(LB_GETTEXTLEN, 0));
  const TextResult view = GetListViewItemText(0, 0);
  EXPECT_EQ(view.Length, 0);
}

TEST_F(TextReadsTest, TheEntryPickedInAComboBoxIsReadBack) {
  CurrentObject = &Combo;
  CreateComboBox();
  Place(Combo, 10, 10, 150, 200);
  // CBS_SORT puts them in order: Apple, Fig, Pear.
  for (const char* item : {"Pear", "Apple", "Fig"}) {
    SendMessageA(Combo.Handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  Pump();
  ClickMiddle(Combo.Handle);  // drops the list down
  const HWND dropped = w32x::FindTopLevelWindow("ComboLBox");
  ASSERT_NE(dropped, nullptr);
  ASSERT_TRUE(IsWindowVisible(dropped));
  ClickItem(dropped, 2);
  EXPECT_FALSE(IsWindowVisible(dropped));

  const auto picked = static_cast<int32_t>(SendMessageA(Combo.Handle, CB_GETCURSEL, 0, 0));
  ASSERT_EQ(picked, 2);
  ReadObject = &Combo;
  ExpectTemporary(GetItemText(CB_GETLBTEXTLEN, picked), "Pear");
  ExpectTemporary(GetItemText(CB_GETLBTEXTLEN, 0), "Apple");
}

class ListViewReadTest : public TextReadsTest {
 protected:
  void SetUp() override {
    TextReadsTest::SetUp();
    CurrentObject = &View;
    CreateReportListView();
    Place(View, 10, 10, 400, 200);
    const char* columns[] = {"Name", "Colour", "Taste"};
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 100;
      column.pszText = const_cast<LPSTR>(columns[c]);
      SendMessageA(View.Handle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][3] = {{"Apple", "red", "sour"}, {"Banana", "yellow", ""}};
    for (int i = 0; i < 2; ++i) {
      AddItem(i, rows[i][0]);
      for (int s = 1; s < 3; ++s) SetSubItem(i, s, rows[i][s]);
    }
  }

  static void AddItem(int i, const char* text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>(text);
    ASSERT_EQ(SendMessageA(View.Handle, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
  }

  static void SetSubItem(int i, int s, const char* text) {
    LVITEMA item{};
    item.iSubItem = s;
    item.pszText = const_cast<LPSTR>(text);
    SendMessageA(View.Handle, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
};

TEST_F(ListViewReadTest, ItemsAndSubItemsAreReadBack) {
  struct Case {
    int item, subItem;
    const char* text;
  };
  ReadObject = &View;
  for (const Case c : {Case{0, 0, "Apple"}, Case{0, 1, "red"}, Case{0, 2, "sour"}, Case{1, 0, "Banana"},
                       Case{1, 1, "yellow"}, Case{1, 2, ""}, Case{1, 5, ""}, Case{9, 0, ""}}) {
    SCOPED_TRACE(testing::Message() << c.item << "/" << c.subItem);
    const TextResult t = GetListViewItemText(c.item, c.subItem);
    ExpectTemporary(t, c.text);
    // The request lies in the scratch words: text only, the item and sub-item asked
    // for, the whole temporary as buffer.
    const LVITEMA& request = Scratch.ListViewItem;
    EXPECT_EQ(request.mask, static_cast<UINT>(LVIF_TEXT));
    EXPECT_EQ(request.iItem, c.item);
    EXPECT_EQ(request.iSubItem, c.subItem);
    EXPECT_EQ(request.pszText, t.Chars);
    EXPECT_EQ(request.cchTextMax, 4096);
    EXPECT_GE(TempStringCursor->Capacity, 4096);
  }
}

TEST_F(ListViewReadTest, ALongerItemIsCutTo4095Characters) {
  const std::string longText(5000, 'x');
  AddItem(2, longText.c_str());
  SetSubItem(2, 1, std::string(4095, 'y').c_str());
  ReadObject = &View;
  ExpectTemporary(GetListViewItemText(2, 0), std::string(4095, 'x'));
  ExpectTemporary(GetListViewItemText(2, 1), std::string(4095, 'y'));
}

TEST_F(ListViewReadTest, TheItemAUserClickedIsReadBack) {
  View.OnClick = RecordClickCode;
  RECT r{};
  r.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageA(View.Handle, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  ASSERT_TRUE(w32x::Click(View.Handle, r.left + 10, (r.top + r.bottom) / 2));
  Pump();
  // NM_CLICK reaches OnClick with the clicked item in its NMITEMACTIVATE.
  ASSERT_EQ(ClickCodes, std::vector<int32_t>{-2});
  const auto selected =
      static_cast<int32_t>(SendMessageA(View.Handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  ASSERT_EQ(selected, 1);
  ReadObject = &View;
  ExpectTemporary(GetListViewItemText(selected, 1), "yellow");
}

// Selection changes of list boxes and combo boxes (code 1) call no handler and leave
// NotifyCode at 1; every other code reaches OnClick, a list box's double click (2)
// among them.
TEST_F(TextReadsTest, AListBoxSelectionChangeCallsNoHandlerButADoubleClickDoes) {
  MakeList({"Apple", "Banana", "Cherry"});
  List.OnClick = RecordClickCode;
  ClickCodes.clear();
  ClickItem(List.Handle, 0);
  EXPECT_EQ(SendMessageA(List.Handle, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(EventContext.NotifyCode, LBN_SELCHANGE);
  for (int32_t code : ClickCodes) EXPECT_NE(code, LBN_SELCHANGE);

  w32x::AdvanceVirtualClock(1000);
  ClickCodes.clear();
  ClickItem(List.Handle, 2);
  ClickItem(List.Handle, 2);  // at once: a double click
  EXPECT_EQ(ClickCodes, std::vector<int32_t>{LBN_DBLCLK});
  EXPECT_EQ(EventContext.NotifyCode, LBN_DBLCLK);
}

TEST_F(TextReadsTest, AComboBoxSelectionChangeCallsNoHandler) {
  CurrentObject = &Combo;
  CreateComboBox();
  Place(Combo, 10, 10, 150, 200);
  for (const char* item : {"Pear", "Apple", "Fig"}) {
    SendMessageA(Combo.Handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  Combo.OnClick = RecordClickCode;
  ClickCodes.clear();
  ClickMiddle(Combo.Handle);
  const HWND dropped = w32x::FindTopLevelWindow("ComboLBox");
  ASSERT_NE(dropped, nullptr);
  ClickItem(dropped, 1);
  ASSERT_EQ(SendMessageA(Combo.Handle, CB_GETCURSEL, 0, 0), 1);
  // The box opened, the pick ended well and the list closed up; the change in between
  // called nothing.
  std::vector<int32_t> expected = {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP};
  EXPECT_EQ(ClickCodes, expected);

  // The arrow keys change the selection with the list closed: code 1 alone.
  ClickCodes.clear();
  w32x::PressKey(VK_DOWN);
  Pump();
  ASSERT_EQ(SendMessageA(Combo.Handle, CB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(ClickCodes.empty());
  EXPECT_EQ(EventContext.NotifyCode, CBN_SELCHANGE);
}

// Running out of memory while a read reserves its temporary string ends the program:
// the box "Insufficient memory" captioned "veldraw", then exit code 3. Each read runs in
// a program of its own.
using Outcome = testsupport::ChildOutcome;

Outcome RunReadOutOfMemory(const std::string& read) {
  return testsupport::RunChild(std::string(READ_OUT_OF_MEMORY_PROGRAM) + " " + read);
}

TEST(TextReadsOutOfMemory, AFailedAllocationEndsTheProgramWithInsufficientMemory) {
  for (const char* read : {"caption", "item", "listview"}) {
    SCOPED_TRACE(read);
    const Outcome outcome = RunReadOutOfMemory(read);
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_NE(outcome.output.find("reading\n"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("caption: [veldraw]\ntext: [Insufficient memory]\n"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("read back"), std::string::npos) << outcome.output;
  }
}

TEST(TextReadsOutOfMemory, WithMemoryTheSameReadsSucceed) {
  for (const char* read : {"caption", "item", "listview"}) {
    SCOPED_TRACE(read);
    const Outcome outcome = RunReadOutOfMemory(std::string(read) + " no-fault");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("read back [hello]\n"), std::string::npos) << outcome.output;
  }
}

}  // namespace
