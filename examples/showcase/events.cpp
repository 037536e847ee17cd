#include "examples/showcase/events.h"

#include <iterator>

#include "examples/showcase/showcase.h"

namespace {

// The status text is built in StatusText piece by piece, then shown at once.
void StartStatus(const char* prefix) { AssignBytes(prefix, StatusText, TextLength(prefix)); }

void AppendStatus(const char* text) { AppendBytes(text, StatusText, TextLength(text)); }

void AppendStatus(const TextResult& text) { AppendBytes(text.Chars, StatusText, text.Length); }

// The block may have moved while the text grew, so the bar is given the text anew
// every time.
void PublishStatus() {
  CurrentObject = &ShowcaseStatusBar;
  SetCaption(StatusText.Chars);
}

void ShowPanel(int32_t shown) {
  PanelShown = shown;
  CurrentObject = &Panel;
  SetVisible(shown);
  SendMessageA(ShowPanelCheck.Handle, BM_SETCHECK, shown ? BST_CHECKED : BST_UNCHECKED, 0);
}

const char* const ToolbarButtonNames[] = {"New", "Open", "Save"};

}  // namespace

void ShowStatus(const char* text) {
  StartStatus(text);
  PublishStatus();
}

void NameChanged() {
  if (EventContext.NotifyCode != EN_CHANGE) return;
  ReadObject = &NameEdit;
  const TextResult typed = GetCaption();
  StartStatus("typed: ");
  AppendStatus(typed);
  PublishStatus();
}

// Reached through the copies of the list's input (OnMouseUp, OnKeyUp): a selection
// change itself calls no handler.
void ListEntryPicked() {
  ControlRecord* list = FindRecordByHandle(EventContext.Sender);
  if (!list) return;
  const auto selected = static_cast<int32_t>(SendMessageA(list->Handle, LB_GETCURSEL, 0, 0));
  if (selected < 0) return;
  ReadObject = list;
  const TextResult entry = GetItemText(LB_GETTEXTLEN, selected);
  StartStatus("picked: ");
  AppendStatus(entry);
  PublishStatus();
}

// CBN_SELENDOK comes when the user picks an entry from the open list, with the new
// selection already made.
void ColourPicked() {
  if (EventContext.NotifyCode != CBN_SELENDOK) return;
  const auto selected = static_cast<int32_t>(SendMessageA(ColourCombo.Handle, CB_GETCURSEL, 0, 0));
  if (selected < 0) return;
  ReadObject = &ColourCombo;
  const TextResult colour = GetItemText(CB_GETLBTEXTLEN, selected);
  StartStatus("colour: ");
  AppendStatus(colour);
  PublishStatus();
}

// NM_CLICK carries the row that was clicked; a click beside every row has none.
void RowClicked() {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(EventContext.LParam);
  if (click->iItem < 0) return;
  ReadObject = &RowsView;
  const TextResult row = GetListViewItemText(click->iItem, 0);
  const TextResult column = GetListViewItemText(click->iItem, 1);
  StartStatus("list view: ");
  AppendStatus(row);
  AppendStatus(" / ");
  AppendStatus(column);
  PublishStatus();
}

void IconClicked() {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(EventContext.LParam);
  if (click->iItem < 0) return;
  ReadObject = &IconsView;
  const TextResult label = GetListViewItemText(click->iItem, 0);
  StartStatus("icon view: ");
  AppendStatus(label);
  PublishStatus();
}

// The toolbar's NM_CLICK names the button by its command id; a click between the
// buttons names none.
void ToolbarClicked() {
  const auto* click = reinterpret_cast<const NMMOUSE*>(EventContext.LParam);
  const auto index = static_cast<int64_t>(click->dwItemSpec) - FirstToolbarCommand;
  if (index < 0 || index >= static_cast<int64_t>(std::size(ToolbarButtonNames))) return;
  StartStatus("toolbar: ");
  AppendStatus(ToolbarButtonNames[index]);
  PublishStatus();
}

void ShowPanelClicked() {
  if (EventContext.NotifyCode != BN_CLICKED) return;
  const bool checked = SendMessageA(ShowPanelCheck.Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
  ShowPanel(checked ? 1 : 0);
  ShowStatus(checked ? "check box: panel shown" : "check box: panel hidden");
}

void SizeClicked() {
  if (EventContext.NotifyCode != BN_CLICKED) return;
  ReadObject = FindRecordByHandle(EventContext.Sender);
  if (!ReadObject) return;
  const TextResult size = GetCaption();
  StartStatus("size: ");
  AppendStatus(size);
  PublishStatus();
}

void ClearChosen() {
  // Emptying the box is a change of its own, which the status bar reports first.
  CurrentObject = &NameEdit;
  SetCaption("");
  ShowStatus("menu: Clear");
}

void ExitChosen() { PostMessageA(ShowcaseForm.Handle, WM_CLOSE, 0, 0); }

void TogglePanelChosen() {
  ShowPanel(PanelShown ? 0 : 1);
  ShowStatus("menu: Toggle panel");
}

void StepProgressChosen() {
  SendMessageA(Progress.Handle, PBM_STEPIT, 0, 0);
  ShowStatus("menu: Step progress");
}
