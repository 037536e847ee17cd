// The showcase example on the headless host: its real main routine under a script. A
// user types into the name box, picks a list entry, clicks a list view row and chooses
// menu items; the status bar shows each in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/showcase/showcase.h"
#include "support/kinds_fixture.h"
#include "support/menu_driver.h"
#include "w32x/gdi_debug.h"

namespace {

// What the status bar shows, read back the way the program reads its controls.
std::string StatusShown() {
  ReadObject = &ShowcaseStatusBar;
  return Text(GetCaption());
}

// The same through the bar's own message.
std::string StatusPartText() {
  const auto length = LOWORD(SendMessageA(ShowcaseStatusBar.Handle, SB_GETTEXTLENGTHA, 0, 0));
  std::string text(length, '\0');
  SendMessageA(ShowcaseStatusBar.Handle, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

int32_t RunShowcase(std::vector<w32x::ScriptStep> steps) {
  w32x::UseHeadlessTesting(1000);
  AppInstance = GetModuleHandleA(nullptr);
  ResetFloatingPoint();
  w32x::RunScript(std::move(steps));
  return MainRoutine();
}

void ClickListItem(HWND list, int index) {
  RECT r{};
  ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
  ASSERT_TRUE(w32x::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

void ClickListViewRow(HWND view, int index) {
  RECT r{};
  r.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageA(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
  ASSERT_TRUE(w32x::Click(view, r.left + 5, (r.top + r.bottom) / 2));
}

// Chooses item `item` of the popup under bar entry `entry`: one script step opens the
// popup (its menu loop then runs the next), the next clicks the item.
void ChooseMenuItem(std::vector<w32x::ScriptStep>* steps, int entry, int item) {
  steps->push_back([entry] { ASSERT_TRUE(menu_driver::ClickBarEntry(ShowcaseForm.Handle, entry)); });
  steps->push_back([entry, item] {
    const HMENU popup = GetSubMenu(GetMenu(ShowcaseForm.Handle), entry);
    ASSERT_TRUE(menu_driver::ClickPopupItem(item, GetMenuItemCount(popup)));
  });
}

TEST(Showcase, TheStatusBarShowsWhatTheUserDidLast) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), ReadyText);
    RECT r{};
    GetClientRect(NameEdit.Handle, &r);
    ASSERT_TRUE(w32x::Click(NameEdit.Handle, r.right / 2, r.bottom / 2));
    w32x::TypeText("hello");
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "typed: hello");
    EXPECT_EQ(StatusPartText(), "typed: hello");
    ClickListItem(FruitList.Handle, 1);
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "picked: Banana");
    w32x::PressKey(VK_DOWN);
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "picked: Cherry");
    // The sorted list holds Bean, Carrot, Kale, Leek, Onion, Turnip.
    ClickListItem(VegetableList.Handle, 2);
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "picked: Kale");
    ClickListViewRow(RowsView.Handle, 1);
  });
  steps.push_back([] { EXPECT_EQ(StatusShown(), "list view: Row 2 / col B"); });
  ChooseMenuItem(&steps, 0, 0);  // File > Clear
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "menu: Clear");
    EXPECT_EQ(TextOf(NameEdit.Handle), "");
    EXPECT_TRUE(IsWindowVisible(Panel.Handle));
  });
  ChooseMenuItem(&steps, 1, 0);  // View > Toggle panel
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "menu: Toggle panel");
    EXPECT_FALSE(IsWindowVisible(Panel.Handle));
    EXPECT_EQ(SendMessageA(ShowPanelCheck.Handle, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  });
  ChooseMenuItem(&steps, 0, 1);  // File > Exit
  EXPECT_EQ(RunShowcase(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_FALSE(IsWindow(ShowcaseForm.Handle));
}

TEST(Showcase, TheOtherControlsReportToTheStatusBarToo) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] { ASSERT_TRUE(w32x::Click(ShowPanelCheck.Handle, 8, 10)); });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "check box: panel hidden");
    EXPECT_FALSE(IsWindowVisible(Panel.Handle));
    ASSERT_TRUE(w32x::Click(LargeRadio.Handle, 8, 10));
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "size: Large");
    EXPECT_EQ(SendMessageA(SmallRadio.Handle, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    RECT r{};
    SendMessageA(Toolbar.Handle, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(w32x::Click(Toolbar.Handle, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "toolbar: Open");
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageA(IconsView.Handle, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(w32x::Click(IconsView.Handle, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
  });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "icon view: Three");
    RECT r{};
    GetClientRect(ColourCombo.Handle, &r);
    ASSERT_TRUE(w32x::Click(ColourCombo.Handle, r.right / 2, r.bottom / 2));
  });
  steps.push_back([] {
    const HWND dropped = w32x::FindTopLevelWindow("ComboLBox");
    ASSERT_NE(dropped, nullptr);
    ClickListItem(dropped, 3);  // Blue, Green, Red, Yellow
  });
  steps.push_back([] { EXPECT_EQ(StatusShown(), "colour: Yellow"); });
  ChooseMenuItem(&steps, 1, 1);  // View > Step progress
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "menu: Step progress");
    EXPECT_EQ(SendMessageA(Progress.Handle, PBM_GETPOS, 0, 0), 50);
    ASSERT_TRUE(w32x::RequestClose(ShowcaseForm.Handle));
  });
  EXPECT_EQ(RunShowcase(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

// The bar is named in the form's StatusBar field, so it goes back to the bottom edge
// whenever the form is resized; the toolbar follows the width.
TEST(Showcase, TheBarsFollowAResizedForm) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    EXPECT_EQ(ShowcaseForm.StatusBar, ShowcaseStatusBar.Handle);
    CurrentObject = &ShowcaseForm;
    ShowcaseForm.Width = 900;
    ShowcaseForm.Height = 650;
    ApplyPosition();
  });
  steps.push_back([] {
    RECT client{};
    GetClientRect(ShowcaseForm.Handle, &client);
    const RECT bar = RectInParent(ShowcaseStatusBar.Handle);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.bottom, client.bottom);
    const RECT toolbar = RectInParent(Toolbar.Handle);
    EXPECT_EQ(toolbar.top, 0);
    EXPECT_EQ(toolbar.right, client.right);
    ASSERT_TRUE(w32x::RequestClose(ShowcaseForm.Handle));
  });
  EXPECT_EQ(RunShowcase(std::move(steps)), 0);
}

// Every control of the showcase, each in its own rectangle of the form.
struct Shown {
  const char* name;
  const ControlRecord* record;
};

const Shown kControls[] = {
    {"toolbar", &Toolbar},
    {"name label", &NameLabel},
    {"name edit", &NameEdit},
    {"notes", &NotesEdit},
    {"rich notes", &RichNotes},
    {"fruit list", &FruitList},
    {"vegetable list", &VegetableList},
    {"colours", &ColourCombo},
    {"scroll bar", &ScrollBar},
    {"slider", &Slider},
    {"progress", &Progress},
    {"count", &CountEdit},
    {"up-down", &CountUpDown},
    {"options", &OptionsGroup},
    {"panel", &Panel},
    {"date", &DatePicker},
    {"header", &Header},
    {"tabs", &Tabs},
    {"rows", &RowsView},
    {"icons", &IconsView},
    {"tree", &Tree},
    {"status bar", &ShowcaseStatusBar},
};

// The buttons inside the group box.
const Shown kGrouped[] = {{"check box", &ShowPanelCheck}, {"small", &SmallRadio}, {"large", &LargeRadio}};

TEST(Showcase, EveryKindIsVisibleInOneWindowWithoutOverlaps) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    RECT client{};
    GetClientRect(ShowcaseForm.Handle, &client);
    EXPECT_EQ(client.right, 792);
    std::vector<RECT> placed;
    for (const Shown& c : kControls) {
      SCOPED_TRACE(c.name);
      ASSERT_NE(c.record->Handle, nullptr);
      EXPECT_TRUE(IsWindowVisible(c.record->Handle));
      const RECT r = RectInParent(c.record->Handle);
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, client.right);
      EXPECT_LE(r.bottom, client.bottom);
      for (const RECT& other : placed) {
        RECT overlap{};
        EXPECT_FALSE(IntersectRect(&overlap, &r, &other))
            << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
      }
      placed.push_back(r);
    }
    RECT group = RectInParent(OptionsGroup.Handle);
    for (const Shown& c : kGrouped) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(IsWindowVisible(c.record->Handle));
      const RECT r = RectInParent(c.record->Handle);
      RECT inside{};
      IntersectRect(&inside, &r, &group);
      EXPECT_TRUE(EqualRect(&inside, &r));
    }
    // The tooltip waits, hidden, for the pointer to rest on the name box.
    ASSERT_NE(NameTip.Handle, nullptr);
    EXPECT_EQ(SendMessageA(NameTip.Handle, TTM_GETTOOLCOUNT, 0, 0), 1);
    ASSERT_TRUE(w32x::RequestClose(ShowcaseForm.Handle));
  });
  EXPECT_EQ(RunShowcase(std::move(steps)), 0);
}

// The picture of the README: the form after a user typed a name and picked a fruit,
// with the date fixed so that the picture is the same every day. The form's surface,
// menu bar included, goes to SHOWCASE_PICTURE.
TEST(Showcase, APictureOfTheForm) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    SYSTEMTIME date{};
    date.wYear = 2024;
    date.wMonth = 5;
    date.wDay = 17;
    date.wDayOfWeek = 5;
    SendMessageA(DatePicker.Handle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    RECT r{};
    GetClientRect(NameEdit.Handle, &r);
    ASSERT_TRUE(w32x::Click(NameEdit.Handle, r.right / 2, r.bottom / 2));
    w32x::TypeText("hello");
  });
  steps.push_back([] { ClickListItem(FruitList.Handle, 1); });
  steps.push_back([] {
    EXPECT_EQ(StatusShown(), "picked: Banana");
    const HDC dc = GetDC(ShowcaseForm.Handle);
    EXPECT_TRUE(w32x::SaveBitmapPng(dc, SHOWCASE_PICTURE));
    ReleaseDC(ShowcaseForm.Handle, dc);
    EXPECT_TRUE(w32x::SnapshotPng(ShowcaseForm.Handle, SHOWCASE_CLIENT_PICTURE));
    ASSERT_TRUE(w32x::RequestClose(ShowcaseForm.Handle));
  });
  EXPECT_EQ(RunShowcase(std::move(steps)), 0);
}

}  // namespace
