// A parent that destroys a standard control inside one of that control's own
// notifications. The control is still running the message that sent it, so whatever
// it does after the parent returns must neither touch freed state nor bring the
// control back; under AddressSanitizer a use after free fails the case.
//
// Each row names the class, the notification the parent answers by destroying the
// sender, and the input that makes the control send it.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "support/paced_input.h"
#include "w32x/clock.h"
#include "win32/commctrl.h"

namespace controls_test {
namespace {

using paced_input::ClickAt;
using paced_input::DoubleClickAt;
using paced_input::Focus;
using paced_input::Key;
using paced_input::Pump;

// How a parent hears of a control: WM_COMMAND with a notification code, or a scroll
// message (the code its low word); WM_VKEYTOITEM, the colour requests and
// WM_DRAWITEM take any code.
struct Heard {
  // Compared first in Matches; a message of another kind is dropped before its parameters are
  // read, which matters because their meaning depends on the message.
  UINT message;
  int code;
};

// One row of the table. The test creates the control, runs prepare, installs the parent's hook and
// then runs trigger, so notifications sent during prepare neither count nor destroy anything. That
// lets prepare set text, take the focus or open a list freely, as long as the control is still
// alive afterwards.
struct Case {
  // Doubles as the googletest parameter name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  const char* cls;
  DWORD style;
  Heard heard;
  // Puts the control into the state the trigger needs (items, focus, an open list).
  std::function<void(HWND)> prepare;
  // The input or call that makes the control notify.
  std::function<void(HWND)> trigger;
};

// Passed as the control's id on creation. Matches does not look at it; it tells the sender by
// window handle.
constexpr int kId = 42;
constexpr Heard Command(int code) { return {WM_COMMAND, code}; }

// Moves the keyboard focus to a sibling button, away from the control.
void FocusAway(HWND control) {
  // The button lies at y 250, below the tested control, which ends at y 120 or higher. It has no
  // BS_NOTIFY and its own handle, so nothing it sends can be taken for the control's notification.
  const HWND other = CreateWindowExA(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, 0, 250, 40, 20, GetParent(control),
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
  // SetFocus sends WM_KILLFOCUS to the control before it returns, so in the kill-focus rows the
  // control may already be destroyed on the next line. Nothing after this may use its handle.
  SetFocus(other);
  Pump();
}

// The lists carry no sort style, so the items keep this order: index 1 is "beta", 2 is "gamma", 3
// is "delta". Only "gamma" begins with g, which gives the rows that type G a single target.
// Changing the items can change what those rows select.
void AddItems(HWND control, UINT message) {
  for (const char* item : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"}) {
    SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(item));
  }
}

void ListItems(HWND list) { AddItems(list, LB_ADDSTRING); }
void ComboItems(HWND combo) { AddItems(combo, CB_ADDSTRING); }

// The middle of a list box's item.
POINT ItemPoint(HWND list, int index) {
  // The result is in the list's own client coordinates, so it must be used with the same list
  // handle. An item with top 32 and bottom 48 gives y 40. The index must be in view for a click
  // there to reach it.
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return POINT{r.left + 10, (r.top + r.bottom) / 2};
}

// Looks for a window by class alone and is not tied to a particular combo box. The picking rows
// use it to reach the open list, and the test uses it at the end to check that no such list is
// left.
HWND DropList() { return w32x::FindTopLevelWindow("ComboLBox"); }

// Opens a drop-down combo box by clicking its arrow.
void OpenCombo(HWND combo) {
  RECT client;
  // The point is taken from the real client size because the closed box is not as tall as the
  // height it was created with. A client 160 wide and 24 high is clicked at (155, 12), five pixels
  // in from the right edge, where the arrow is.
  GetClientRect(combo, &client);
  ClickAt(combo, {client.right - 5, client.bottom / 2});
}

// The combo box's child of a class: its edit or the list of a CBS_SIMPLE box.
HWND ChildOfClass(HWND parent, const char* cls) {
  // Walks the direct children only and returns the first match, or null when there is none. The
  // comparison is exact, case included, so the class must report its name in capitals as the
  // callers write it.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(child, name, sizeof(name));
    if (std::string(name) == cls) return child;
  }
  return nullptr;
}
HWND ComboEdit(HWND combo) { return ChildOfClass(combo, "EDIT"); }
HWND SimpleComboList(HWND combo) { return ChildOfClass(combo, "LISTBOX"); }

const DWORD kEditStyle = WS_BORDER | ES_AUTOHSCROLL;
const DWORD kMultiEdit = WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
// LBS_NOTIFY is what makes the list send LBN_SELCHANGE and LBN_DBLCLK. LBS_NOINTEGRALHEIGHT keeps
// the height the test asks for, so the drag row can count on y 150 being below the list.
// LBS_WANTKEYBOARDINPUT is left out, and the one row about WM_VKEYTOITEM adds it.
const DWORD kList = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
const DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL;
const DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
const DWORD kSimple = CBS_SIMPLE | CBS_AUTOHSCROLL;

const auto kNothing = [](HWND) {};

// Paints the control at once.
void Repaint(HWND control) {
  // Colour requests sent before the hook is installed do not count, so these rows need a paint of
  // their own. UpdateWindow sends WM_PAINT directly, which means the parent can destroy the
  // control inside that call; the Pump after it takes no handle and handles whatever is still
  // queued.
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  Pump();
}

// Builds the whole table; the suite instantiation at the end of the file turns each row into a
// test. Fields follow the order of Case: name, class, style, awaited notification, prepare,
// trigger. Helpers that take a single HWND, such as Focus, FocusAway and Repaint, stand in
// directly for a lambda.
std::vector<Case> Cases() {
  std::vector<Case> cases = {
      // Buttons: a click, the space bar, BM_CLICK, and the BS_NOTIFY focus codes.
      {"PushButtonClicked", "BUTTON", BS_PUSHBUTTON, Command(BN_CLICKED), kNothing,
       [](HWND b) { ClickAt(b, {10, 10}); }},
      {"PushButtonSpaceBar", "BUTTON", BS_PUSHBUTTON, Command(BN_CLICKED), Focus, [](HWND) { Key(VK_SPACE, ' '); }},
      {"PushButtonBmClick", "BUTTON", BS_PUSHBUTTON, Command(BN_CLICKED), kNothing,
       [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); }},
      {"CheckBoxClicked", "BUTTON", BS_AUTOCHECKBOX, Command(BN_CLICKED), kNothing,
       [](HWND b) { ClickAt(b, {5, 10}); }},
      {"RadioButtonClicked", "BUTTON", BS_AUTORADIOBUTTON, Command(BN_CLICKED), kNothing,
       [](HWND b) { ClickAt(b, {5, 10}); }},
      {"RadioButtonDoubleClicked", "BUTTON", BS_AUTORADIOBUTTON, Command(BN_DOUBLECLICKED), kNothing,
       [](HWND b) { DoubleClickAt(b, {5, 10}); }},
      {"NotifyButtonDoubleClicked", "BUTTON", BS_PUSHBUTTON | BS_NOTIFY, Command(BN_DOUBLECLICKED), kNothing,
       [](HWND b) { DoubleClickAt(b, {10, 10}); }},
      {"NotifyButtonSetFocus", "BUTTON", BS_PUSHBUTTON | BS_NOTIFY, Command(BN_SETFOCUS), kNothing, Focus},
      {"NotifyButtonKillFocus", "BUTTON", BS_PUSHBUTTON | BS_NOTIFY, Command(BN_KILLFOCUS), Focus, FocusAway},
      // Statics with SS_NOTIFY.
      {"StaticClicked", "STATIC", SS_LEFT | SS_NOTIFY, Command(STN_CLICKED), kNothing,
       [](HWND s) { ClickAt(s, {10, 10}); }},
      {"StaticDoubleClicked", "STATIC", SS_LEFT | SS_NOTIFY, Command(STN_DBLCLK), kNothing,
       [](HWND s) { DoubleClickAt(s, {10, 10}); }},
      {"StaticDisabled", "STATIC", SS_LEFT | SS_NOTIFY, Command(STN_DISABLE), kNothing,
       [](HWND s) { EnableWindow(s, FALSE); }},
      {"StaticEnabled", "STATIC", SS_LEFT | SS_NOTIFY | WS_DISABLED, Command(STN_ENABLE), kNothing,
       [](HWND s) { EnableWindow(s, TRUE); }},
      // Edits: typing, the program's text, the clipboard, the limit, focus, scrolling.
      {"EditUpdateWhileTyping", "EDIT", kEditStyle, Command(EN_UPDATE), Focus, [](HWND) { Key('A', 'a'); }},
      {"EditChangeWhileTyping", "EDIT", kEditStyle, Command(EN_CHANGE), Focus, [](HWND) { Key('A', 'a'); }},
      {"EditUpdateOnSetText", "EDIT", kEditStyle, Command(EN_UPDATE), kNothing,
       [](HWND e) { SetWindowTextA(e, "new text"); }},
      {"EditChangeOnSetText", "EDIT", kEditStyle, Command(EN_CHANGE), kNothing,
       [](HWND e) { SetWindowTextA(e, "new text"); }},
      {"EditUpdateOnBackspace", "EDIT", kEditStyle, Command(EN_UPDATE),
       [](HWND e) {
         // Backspace at the start of the text deletes nothing and would send no EN_UPDATE, so
         // there must be text with the caret behind it. The focus comes before VK_END because keys
         // go to the focused window.
         SetWindowTextA(e, "abc");
         Focus(e);
         Key(VK_END);
       },
       [](HWND) { Key(VK_BACK, '\b'); }},
      {"EditChangeOnPaste", "EDIT", kEditStyle, Command(EN_CHANGE),
       [](HWND e) {
         // The control fills the clipboard itself, so the row does not depend on what was there
         // before. WM_COPY copies only a selection, hence the EM_SETSEL over the whole text first.
         // The paste then replaces that selection.
         SetWindowTextA(e, "copied");
         SendMessageA(e, EM_SETSEL, 0, -1);
         SendMessageA(e, WM_COPY, 0, 0);
       },
       [](HWND e) { SendMessageA(e, WM_PASTE, 0, 0); }},
      {"EditChangeOnCut", "EDIT", kEditStyle, Command(EN_CHANGE),
       [](HWND e) {
         // WM_CUT without a selection removes nothing, so the whole text is selected first.
         SetWindowTextA(e, "cut me");
         SendMessageA(e, EM_SETSEL, 0, -1);
       },
       [](HWND e) { SendMessageA(e, WM_CUT, 0, 0); }},
      {"EditChangeOnUndo", "EDIT", kEditStyle, Command(EN_CHANGE),
       [](HWND e) {
         // The change to undo has to be typed, since setting the text from the program resets the
         // undo state. The key's own EN_CHANGE goes out here, before the hook is in place, so the
         // one that counts comes from EM_UNDO.
         Focus(e);
         Key('A', 'a');
       },
       [](HWND e) { SendMessageA(e, EM_UNDO, 0, 0); }},
      {"EditChangeOnReplaceSel", "EDIT", kEditStyle, Command(EN_CHANGE), kNothing,
       [](HWND e) { SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("more")); }},
      {"EditMaxText", "EDIT", kEditStyle, Command(EN_MAXTEXT),
       [](HWND e) {
         // The limit is two characters and "ab" uses both, so the typed c is refused and
         // EN_MAXTEXT goes out in place of a change.
         SendMessageA(e, EM_LIMITTEXT, 2, 0);
         SetWindowTextA(e, "ab");
         Focus(e);
       },
       [](HWND) { Key('C', 'c'); }},
      {"EditSetFocus", "EDIT", kEditStyle, Command(EN_SETFOCUS), kNothing, Focus},
      {"EditKillFocus", "EDIT", kEditStyle, Command(EN_KILLFOCUS), Focus, FocusAway},
      {"EditVScroll", "EDIT", kMultiEdit, Command(EN_VSCROLL),
       [](HWND e) { SetWindowTextA(e, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12"); },
       [](HWND e) { SendMessageA(e, WM_VSCROLL, SB_LINEDOWN, 0); }},
      {"EditHScroll", "EDIT", WS_BORDER | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, Command(EN_HSCROLL),
       [](HWND e) { SetWindowTextA(e, "a line much wider than the edit control can show at once, and wider"); },
       [](HWND e) { SendMessageA(e, WM_HSCROLL, SB_LINERIGHT, 0); }},
      // The rich edit notifies by its event mask.
      {"RichEditChange", RICHEDIT_CLASSA, WS_BORDER | ES_MULTILINE, Command(EN_CHANGE),
       [](HWND e) {
         // A rich edit sends neither EN_CHANGE nor EN_UPDATE until its event mask asks for them.
         // Both bits are set although the row waits for one; Matches skips the other. EN_SETFOCUS
         // needs no mask bit, so that row has no such step.
         SendMessageA(e, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE);
         Focus(e);
       },
       [](HWND) { Key('A', 'a'); }},
      {"RichEditUpdate", RICHEDIT_CLASSA, WS_BORDER | ES_MULTILINE, Command(EN_UPDATE),
       [](HWND e) { SendMessageA(e, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE); },
       [](HWND e) { SetWindowTextA(e, "rich"); }},
      {"RichEditSetFocus", RICHEDIT_CLASSA, WS_BORDER | ES_MULTILINE, Command(EN_SETFOCUS), kNothing, Focus},
      // List boxes: the mouse, the keys, focus, and the parent's keyboard hook.
      {"ListSelChangeByClick", "LISTBOX", kList, Command(LBN_SELCHANGE), ListItems,
       [](HWND l) {
         // No item is selected yet, so clicking "gamma" is a change and sends LBN_SELCHANGE.
         const POINT p = ItemPoint(l, 2);
         ClickAt(l, p);
       }},
      {"ListSelChangeByKey", "LISTBOX", kList, Command(LBN_SELCHANGE),
       [](HWND l) {
         // With nothing selected, the Down key of the trigger moves to the first item, which is
         // already a change.
         ListItems(l);
         Focus(l);
       },
       [](HWND) { Key(VK_DOWN); }},
      {"ListSelChangeByTyping", "LISTBOX", kList, Command(LBN_SELCHANGE),
       [](HWND l) {
         ListItems(l);
         Focus(l);
       },
       [](HWND) { Key('G', 'g'); }},
      {"ListSelChangeByDrag", "LISTBOX", kList, Command(LBN_SELCHANGE),
       [](HWND l) {
         ListItems(l);
         // The press lands on the item that is already selected, so the selection first changes
         // when the mouse moves. The button is never released: the trigger's move must be a drag,
         // and the parent destroys the list while it is still following the mouse.
         SendMessageA(l, LB_SETCURSEL, 0, 0);
         const POINT p = ItemPoint(l, 0);
         w32x::AdvanceVirtualClock(1000);
         w32x::MouseDown(l, p.x, p.y);
         Pump();
       },
       [](HWND l) {
         const POINT p = ItemPoint(l, 3);
         w32x::MouseMove(l, p.x, p.y);
         Pump();
       }},
      {"ListSelChangeByDragTimer", "LISTBOX", kList, Command(LBN_SELCHANGE),
       [](HWND l) {
         ListItems(l);
         SendMessageA(l, LB_SETCURSEL, 0, 0);
         const POINT p = ItemPoint(l, 0);
         // Moves the virtual clock on so that the press cannot pair with an earlier click into a
         // double click.
         w32x::AdvanceVirtualClock(1000);
         w32x::MouseDown(l, p.x, p.y);
         Pump();
         // Below the list: the view scrolls on the timer and the selection follows.
         w32x::MouseMove(l, p.x, 150);
         Pump();
       },
       [](HWND) {
         // No input is sent here; only the clock moves. The notification therefore comes from the
         // list's timer handling, a different path from the mouse move in the row above. Some item
         // must still lie below the view for the selection to move on.
         w32x::AdvanceVirtualClock(100);
         Pump();
       }},
      {"ListDoubleClick", "LISTBOX", kList, Command(LBN_DBLCLK),
       [](HWND l) {
         ListItems(l);
         // Item 1 is selected beforehand, so the first of the two clicks leaves the selection as
         // it is. The row waits for LBN_DBLCLK alone.
         SendMessageA(l, LB_SETCURSEL, 1, 0);
       },
       [](HWND l) {
         const POINT p = ItemPoint(l, 1);
         DoubleClickAt(l, p);
       }},
      {"ListSetFocus", "LISTBOX", kList, Command(LBN_SETFOCUS), ListItems, Focus},
      {"ListKillFocus", "LISTBOX", kList, Command(LBN_KILLFOCUS),
       [](HWND l) {
         ListItems(l);
         Focus(l);
       },
       FocusAway},
      {"MultipleListSelChangeByClick", "LISTBOX", kList | LBS_MULTIPLESEL, Command(LBN_SELCHANGE), ListItems,
       [](HWND l) {
         const POINT p = ItemPoint(l, 1);
         ClickAt(l, p);
       }},
      {"MultipleListSelChangeBySpace", "LISTBOX", kList | LBS_MULTIPLESEL, Command(LBN_SELCHANGE),
       [](HWND l) {
         // The space bar toggles the item that has the focus rectangle, so the list needs both
         // items and the keyboard focus.
         ListItems(l);
         Focus(l);
       },
       [](HWND) { Key(VK_SPACE, ' '); }},
      {"ExtendedListSelChangeByKey", "LISTBOX", kList | LBS_EXTENDEDSEL, Command(LBN_SELCHANGE),
       [](HWND l) {
         ListItems(l);
         Focus(l);
       },
       [](HWND) { Key(VK_DOWN); }},
      {"ListVKeyToItem", "LISTBOX", kList | LBS_WANTKEYBOARDINPUT, {WM_VKEYTOITEM, -1},
       [](HWND l) {
         // The hook destroys the list and then leaves the answer to the form's default processing,
         // which is -1: carry out the default action for the key. The list thus returns from the
         // message with an order to move a selection it no longer has.
         ListItems(l);
         Focus(l);
       },
       [](HWND) { Key(VK_DOWN); }},
      // Drop-down lists: opening, picking, cancelling, the keys of a closed box.
      {"DropListDropDown", "COMBOBOX", kDropList, Command(CBN_DROPDOWN), ComboItems, OpenCombo},
      {"DropListSelEndOk", "COMBOBOX", kDropList, Command(CBN_SELENDOK),
       [](HWND c) {
         // Opening the list sends CBN_DROPDOWN during the preparation, where it is not counted.
         // The trigger then starts with the list open and nothing selected.
         ComboItems(c);
         OpenCombo(c);
       },
       [](HWND) {
         // The open list is a top-level window of its own, so the click goes to its handle and not
         // to the combo box. When the parent destroys the box, the list is in the middle of
         // handling that click.
         const HWND list = DropList();
         const POINT p = ItemPoint(list, 2);
         ClickAt(list, p);
       }},
      {"DropListSelChangeByPick", "COMBOBOX", kDropList, Command(CBN_SELCHANGE),
       [](HWND c) {
         ComboItems(c);
         OpenCombo(c);
       },
       [](HWND) {
         const HWND list = DropList();
         const POINT p = ItemPoint(list, 2);
         ClickAt(list, p);
       }},
      {"DropListCloseUp", "COMBOBOX", kDropList, Command(CBN_CLOSEUP),
       [](HWND c) {
         ComboItems(c);
         OpenCombo(c);
       },
       [](HWND) { Key(VK_RETURN, '\r'); }},
      {"DropListSelEndCancel", "COMBOBOX", kDropList, Command(CBN_SELENDCANCEL),
       [](HWND c) {
         ComboItems(c);
         OpenCombo(c);
       },
       [](HWND) { Key(VK_ESCAPE, 0x1B); }},
      {"DropListSelEndCancelByClickOutside", "COMBOBOX", kDropList, Command(CBN_SELENDCANCEL),
       [](HWND c) {
         // The trigger clicks the parent at (300, 250). The box spans x 20 to 180, so the point
         // misses it and the click only cancels the open list.
         ComboItems(c);
         OpenCombo(c);
       },
       [](HWND c) { ClickAt(GetParent(c), {300, 250}); }},
      {"DropListSelChangeByKey", "COMBOBOX", kDropList, Command(CBN_SELCHANGE),
       [](HWND c) {
         // The list stays closed: Down changes the selection of a focused closed box directly.
         ComboItems(c);
         Focus(c);
       },
       [](HWND) { Key(VK_DOWN); }},
      {"DropListSelChangeByTyping", "COMBOBOX", kDropList, Command(CBN_SELCHANGE),
       [](HWND c) {
         ComboItems(c);
         Focus(c);
       },
       [](HWND) { Key('G', 'g'); }},
      {"DropListDropDownByF4", "COMBOBOX", kDropList, Command(CBN_DROPDOWN),
       [](HWND c) {
         ComboItems(c);
         Focus(c);
       },
       [](HWND) { Key(VK_F4); }},
      {"DropListSetFocus", "COMBOBOX", kDropList, Command(CBN_SETFOCUS), ComboItems, Focus},
      {"DropListKillFocus", "COMBOBOX", kDropList, Command(CBN_KILLFOCUS),
       [](HWND c) {
         ComboItems(c);
         Focus(c);
       },
       FocusAway},
      {"DropListKillFocusWhileOpen", "COMBOBOX", kDropList, Command(CBN_SELENDCANCEL),
       [](HWND c) {
         // The awaited code is CBN_SELENDCANCEL and not CBN_KILLFOCUS. Losing the focus cancels an
         // open list, so the parent destroys the box while it is still closing the list on behalf
         // of the focus change.
         ComboItems(c);
         OpenCombo(c);
       },
       FocusAway},
      // Boxes with an edit: typing, and the keys the edit hands to the box.
      {"DropDownEditChange", "COMBOBOX", kDropDown, Command(CBN_EDITCHANGE),
       [](HWND c) {
         // Typing goes to the edit inside the box, so that child gets the focus. The edit notifies
         // the box and the box notifies the parent; destroying the box therefore takes away two
         // windows that are both still handling the same key.
         ComboItems(c);
         Focus(ComboEdit(c));
       },
       [](HWND) { Key('A', 'a'); }},
      {"DropDownEditUpdate", "COMBOBOX", kDropDown, Command(CBN_EDITUPDATE),
       [](HWND c) {
         ComboItems(c);
         Focus(ComboEdit(c));
       },
       [](HWND) { Key('A', 'a'); }},
      {"DropDownDropDownByF4InEdit", "COMBOBOX", kDropDown, Command(CBN_DROPDOWN),
       [](HWND c) {
         ComboItems(c);
         Focus(ComboEdit(c));
       },
       [](HWND) { Key(VK_F4); }},
      {"DropDownSelChangeByKeyInEdit", "COMBOBOX", kDropDown, Command(CBN_SELCHANGE),
       [](HWND c) {
         ComboItems(c);
         Focus(ComboEdit(c));
       },
       [](HWND) { Key(VK_DOWN); }},
      {"DropDownSelEndOkByEnterInEdit", "COMBOBOX", kDropDown, Command(CBN_SELENDOK),
       [](HWND c) {
         // The order matters: F4 opens the list, Down moves to an item, and the trigger's Enter
         // accepts it. Any notifications those first two keys cause go out before the hook is in
         // place.
         ComboItems(c);
         Focus(ComboEdit(c));
         Key(VK_F4);
         Key(VK_DOWN);
       },
       [](HWND) { Key(VK_RETURN, '\r'); }},
      {"DropDownSetFocus", "COMBOBOX", kDropDown, Command(CBN_SETFOCUS), ComboItems, Focus},
      {"DropDownKillFocus", "COMBOBOX", kDropDown, Command(CBN_KILLFOCUS),
       [](HWND c) {
         ComboItems(c);
         Focus(c);
       },
       FocusAway},
      {"SimpleSelChangeByClick", "COMBOBOX", kSimple, Command(CBN_SELCHANGE), ComboItems,
       [](HWND c) {
         // The list of a CBS_SIMPLE box is a child window that is shown all the time, so it is
         // found among the children and nothing has to be opened first.
         const HWND list = SimpleComboList(c);
         const POINT p = ItemPoint(list, 1);
         ClickAt(list, p);
       }},
      {"SimpleDoubleClick", "COMBOBOX", kSimple, Command(CBN_DBLCLK), ComboItems,
       [](HWND c) {
         const HWND list = SimpleComboList(c);
         const POINT p = ItemPoint(list, 1);
         DoubleClickAt(list, p);
       }},
      // Scroll bars: the arrows, the page areas, the thumb, the keys.
      {"ScrollBarLineRight", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_LINERIGHT}, kNothing,
       [](HWND s) { ClickAt(s, {155, 8}); }},
      {"ScrollBarPageRight", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_PAGERIGHT}, kNothing,
       [](HWND s) { ClickAt(s, {120, 8}); }},
      {"ScrollBarEndScroll", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_ENDSCROLL}, kNothing,
       [](HWND s) { ClickAt(s, {155, 8}); }},
      {"ScrollBarThumbTrack", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_THUMBTRACK},
       [](HWND s) {
         w32x::AdvanceVirtualClock(1000);
         // The bar is 160 wide with its position at 0, so the thumb sits just right of the left
         // arrow and x 22 lands on it. The press belongs to the preparation; the trigger's move to
         // x 80 sends SB_THUMBTRACK.
         w32x::MouseDown(s, 22, 8);
         Pump();
       },
       [](HWND s) {
         w32x::MouseMove(s, 80, 8);
         Pump();
       }},
      {"ScrollBarThumbPosition", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_THUMBPOSITION},
       [](HWND s) {
         w32x::AdvanceVirtualClock(1000);
         // Here the press and the drag are both preparation. SB_THUMBPOSITION is sent when the
         // thumb is let go, so the release alone is the trigger.
         w32x::MouseDown(s, 22, 8);
         w32x::MouseMove(s, 80, 8);
         Pump();
       },
       [](HWND s) {
         w32x::MouseUp(s, 80, 8);
         Pump();
       }},
      {"ScrollBarRepeat", "SCROLLBAR", SBS_HORZ, {WM_HSCROLL, SB_LINERIGHT},
       [](HWND s) {
         SetScrollRange(s, SB_CTL, 0, 100, FALSE);
         w32x::AdvanceVirtualClock(1000);
         // x 155 is on the right arrow. The button stays down into the trigger, because the repeat
         // runs only while the arrow is held.
         w32x::MouseDown(s, 155, 8);
         Pump();
       },
       // The press's own SB_LINERIGHT went out above; this one comes from the timer.
       [](HWND) {
         w32x::AdvanceVirtualClock(1000);
         Pump();
       }},
      {"ScrollBarKey", "SCROLLBAR", SBS_VERT | WS_TABSTOP, {WM_VSCROLL, SB_LINEDOWN}, Focus,
       [](HWND) { Key(VK_DOWN); }},
      // Painting asks the parent for colours (or to draw the item), and the parent
      // may destroy the control there too.
      {"PushButtonColours", "BUTTON", BS_PUSHBUTTON, {WM_CTLCOLORBTN, 0}, kNothing, Repaint},
      {"CheckBoxColours", "BUTTON", BS_AUTOCHECKBOX, {WM_CTLCOLORSTATIC, 0}, kNothing, Repaint},
      {"OwnerDrawButtonDrawItem", "BUTTON", BS_OWNERDRAW, {WM_DRAWITEM, 0}, kNothing, Repaint},
      {"StaticColours", "STATIC", SS_LEFT, {WM_CTLCOLORSTATIC, 0}, kNothing, Repaint},
      {"OwnerDrawStaticDrawItem", "STATIC", SS_OWNERDRAW, {WM_DRAWITEM, 0}, kNothing, Repaint},
      {"EditColours", "EDIT", kEditStyle, {WM_CTLCOLOREDIT, 0}, kNothing, Repaint},
      {"ReadOnlyEditColours", "EDIT", kEditStyle | ES_READONLY, {WM_CTLCOLORSTATIC, 0}, kNothing, Repaint},
      {"ListColours", "LISTBOX", kList, {WM_CTLCOLORLISTBOX, 0}, ListItems, Repaint},
      {"DropListColours", "COMBOBOX", kDropList, {WM_CTLCOLORLISTBOX, 0}, ComboItems, Repaint},
      {"DropDownColours", "COMBOBOX", kDropDown, {WM_CTLCOLOREDIT, 0}, ComboItems, Repaint},
      {"SimpleColours", "COMBOBOX", kSimple, {WM_CTLCOLOREDIT, 0}, ComboItems, Repaint},
      {"ScrollBarColours", "SCROLLBAR", SBS_HORZ, {WM_CTLCOLORSCROLLBAR, 0}, kNothing, Repaint},
  };
  return cases;
}

// Cases print as their names in test output.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Joins the form fixture, which supplies the parent window and its message hook, with one row of
// the table as the parameter.
class DestroyInNotification : public FormTest, public ::testing::WithParamInterface<Case> {};

// True when the message is the awaited notification and comes from this very control. The sender
// is compared by handle, so messages from other windows on the form, such as the button FocusAway
// creates, do not match.
bool Matches(const Heard& heard, HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != heard.message) return false;
  // WM_DRAWITEM carries a pointer to a structure in lparam where the other messages carry the
  // control's handle, so it has to be settled before the comparison below.
  if (message == WM_DRAWITEM) return reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->hwndItem == control;
  if (reinterpret_cast<HWND>(lparam) != control) return false;
  switch (message) {
    case WM_COMMAND:
      // The code is in the high word and the id in the low word. EN_CHANGE (0x0300) from id 42
      // arrives as 0x0300002A.
      return HIWORD(wparam) == heard.code;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Scroll messages keep the code in the low word; for the thumb codes the high word holds the
      // position. SB_THUMBTRACK (5) at position 40 arrives as 0x00280005.
      return LOWORD(wparam) == heard.code;
    default:
      return true;
  }
}

TEST_P(DestroyInNotification, TheParentDestroysTheControlAndNothingRunsOnIt) {
  const Case& c = GetParam();
  if (std::string(c.cls) == RICHEDIT_CLASSA) {
    // The rich edit class is registered by its library, so creating the control would fail without
    // this load.
    ASSERT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
  }
  const bool scrollBar = std::string(c.cls) == "SCROLLBAR";
  // The click points in the table rely on this place and size: 160 wide, and 17 high for a scroll
  // bar or 100 for the rest. For a drop-down combo box the height includes its list.
  const HWND control = Child(c.cls, "text", c.style, 20, 20, 160, scrollBar ? 17 : 100, kId);
  ASSERT_NE(control, nullptr);
  // The range gives the bar room to scroll and a thumb to drag; the default range of a scroll bar
  // control is empty.
  if (scrollBar) SetScrollRange(control, SB_CTL, 0, 100, FALSE);
  Show();
  c.prepare(control);
  ASSERT_TRUE(IsWindow(control)) << "the preparation destroyed the control";

  int heard = 0;
  SetHook([&](HWND, UINT message, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
    // The counter moves only on a match, and only the first match destroys the control.
    // DestroyWindow finishes before it returns, so the control is gone while its own message
    // handler is still on the stack. A later match is counted but destroys nothing.
    if (Matches(c.heard, control, message, wparam, lparam) && heard++ == 0) DestroyWindow(control);
    // No answer of its own: the form replies as it normally would, and the control gets an
    // ordinary result to carry on with after its destruction.
    return std::nullopt;
  });
  c.trigger(control);
  // The hook refers to locals of this test, so it must go before they do. The Pump that follows
  // gives messages and timers left over from the control a chance to run against the destroyed
  // window.
  SetHook(nullptr);
  Pump();

  // Separates a row whose trigger has stopped working from one where the control survived the
  // DestroyWindow call.
  EXPECT_GE(heard, 1) << "the control never sent the notification";
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(DropList(), nullptr) << "a combo box's list outlived it";
  // The form goes on working: it still takes and answers messages.
  EXPECT_TRUE(IsWindow(form));
  EXPECT_EQ(SendMessageA(form, WM_GETDLGCODE, 0, 0), DefWindowProcA(form, WM_GETDLGCODE, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(EveryNotifyingStandardControl, DestroyInNotification, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace controls_test
