// What the dialog manager's files share: the state each dialog keeps beside its window
// (font, base units, default button, the end of a modal run), and the focus and
// default-button moves that both the dialog procedure and the keyboard interface make.
#pragma once

#include "win32/user.h"

namespace user::dialogs {

struct DialogState {
  DialogState() = default;
  DialogState(const DialogState&) = delete;
  DialogState& operator=(const DialogState&) = delete;
  ~DialogState();  // deletes ownedFont and ownedMenu

  HFONT font = nullptr;       // what WM_GETFONT answers
  HFONT ownedFont = nullptr;  // the font the template's DS_SETFONT made, kept to the end
  HMENU ownedMenu = nullptr;  // the menu bar the template names, loaded for the dialog
  int baseX = 0;              // the average character width of the dialog's font
  int baseY = 0;              // the height of its character cell
  int defaultId = 0;          // DM_SETDEFID's id; 0 until one is known
  HWND savedFocus = nullptr;  // the control that had the focus when the dialog was left
  // The owner that the modal loop disabled: EndDialog enables it again before the
  // dialog hides, so that activation goes back to it.
  HWND disabledOwner = nullptr;
  bool ended = false;
  INT_PTR result = 0;
};

// The registered name of the dialog class; its atom is 0x8002 (WC_DIALOG).
inline constexpr char kDialogClassName[] = "#32770";

void RegisterDialogClass();

// The state of a dialog window, made on first use for a window of any class whose
// procedure is DefDlgProcA; null for a handle that is no window.
DialogState* StateOf(HWND dialog);

// The dialog's base units for a font: the average width of the 52 letters of the
// alphabet, rounded, and the height of the character cell.
void BaseUnitsOf(HFONT font, int* baseX, int* baseY);

// Moves the focus to `control` as the dialog manager does: an edit control's text is
// selected, and the default frame follows the focus among push buttons.
void FocusControl(HWND dialog, HWND control);

// The default frame: on the focused push button when there is one, on the dialog's
// default button otherwise.
void UpdateDefaultButton(HWND dialog, HWND focus);

}  // namespace user::dialogs
