/* A unit converter whose main window is a dialog: the form comes from a DIALOGEX
   template, runs modeless under an IsDialogMessage loop, and converts lengths, weights
   and temperatures between metric and imperial units. Every text it shows comes from
   the string table. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "resource.h"

enum { kLength, kWeight, kTemperature, kQuantities };

static HINSTANCE appInstance;
static HICON bigIcon;
static HICON smallIcon;

static void LoadText(UINT id, char* buffer, int size) {
  if (LoadStringA(appInstance, id, buffer, size) == 0) buffer[0] = '\0';
}

static int SelectedQuantity(HWND dialog) {
  LRESULT index = SendDlgItemMessageA(dialog, IDC_QUANTITY, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? kLength : (int)index;
}

/* The radio buttons name the two directions of the chosen quantity. */
static void ShowDirections(HWND dialog) {
  char text[64];
  int quantity = SelectedQuantity(dialog);
  LoadText(IDS_DIRECTION_BASE + 2 * quantity, text, sizeof text);
  SetDlgItemTextA(dialog, IDC_TO_IMPERIAL, text);
  LoadText(IDS_DIRECTION_BASE + 2 * quantity + 1, text, sizeof text);
  SetDlgItemTextA(dialog, IDC_TO_METRIC, text);
}

static double Convert(int quantity, int toImperial, double value) {
  switch (quantity) {
    case kLength:
      return toImperial ? value / 1.609344 : value * 1.609344;
    case kWeight:
      return toImperial ? value / 0.45359237 : value * 0.45359237;
    default:
      return toImperial ? value * 9.0 / 5.0 + 32.0 : (value - 32.0) * 5.0 / 9.0;
  }
}

/* Reads the amount, shows the converted value below the form's fields and, when the
   history is kept, adds the line to the list and selects it. A text that is not a
   whole number gets a message box, and the amount is selected for typing over. */
static void ConvertAmount(HWND dialog) {
  char from[16];
  char to[16];
  char number[32];
  char line[96];
  BOOL valid = FALSE;
  int amount = (int)GetDlgItemInt(dialog, IDC_AMOUNT, &valid, TRUE);
  int quantity = SelectedQuantity(dialog);
  int toImperial = IsDlgButtonChecked(dialog, IDC_TO_IMPERIAL) == BST_CHECKED;
  double result;

  if (!valid) {
    char title[64];
    char message[128];
    LoadText(IDS_TITLE, title, sizeof title);
    LoadText(IDS_NOT_A_NUMBER, message, sizeof message);
    MessageBoxA(dialog, message, title, MB_OK | MB_ICONEXCLAMATION);
    SendDlgItemMessageA(dialog, IDC_AMOUNT, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, IDC_AMOUNT));
    return;
  }

  LoadText(IDS_UNIT_BASE + 2 * quantity + (toImperial ? 0 : 1), from, sizeof from);
  LoadText(IDS_UNIT_BASE + 2 * quantity + (toImperial ? 1 : 0), to, sizeof to);
  result = Convert(quantity, toImperial, (double)amount);
  if (IsDlgButtonChecked(dialog, IDC_ROUND) == BST_CHECKED) {
    snprintf(number, sizeof number, "%.0f", result);
  } else {
    snprintf(number, sizeof number, "%.2f", result);
  }
  /* "-0" is what rounding a small negative value prints; the reader expects 0. */
  if (strcmp(number, "-0") == 0 || strcmp(number, "-0.00") == 0) memmove(number, number + 1, strlen(number));
  snprintf(line, sizeof line, "%d %s = %s %s", amount, from, number, to);
  SetDlgItemTextA(dialog, IDC_RESULT, line);

  if (IsDlgButtonChecked(dialog, IDC_HISTORY) == BST_CHECKED) {
    LRESULT index = SendDlgItemMessageA(dialog, IDC_HISTORY_LIST, LB_ADDSTRING, 0, (LPARAM)line);
    if (index >= 0) SendDlgItemMessageA(dialog, IDC_HISTORY_LIST, LB_SETCURSEL, (WPARAM)index, 0);
  }
}

static void InitForm(HWND dialog) {
  char text[64];
  int quantity;

  /* A dialog's class has no icon of its own: the caption and the task bar take the
     ones it is given. */
  bigIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_CONVERTER));
  smallIcon = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(IDI_CONVERTER), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
  SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)bigIcon);
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);

  for (quantity = 0; quantity < kQuantities; ++quantity) {
    LoadText(IDS_QUANTITY_BASE + quantity, text, sizeof text);
    SendDlgItemMessageA(dialog, IDC_QUANTITY, CB_ADDSTRING, 0, (LPARAM)text);
  }
  SendDlgItemMessageA(dialog, IDC_QUANTITY, CB_SETCURSEL, kLength, 0);
  ShowDirections(dialog);
  CheckRadioButton(dialog, IDC_TO_IMPERIAL, IDC_TO_METRIC, IDC_TO_IMPERIAL);
  CheckDlgButton(dialog, IDC_HISTORY, BST_CHECKED);
  SendDlgItemMessageA(dialog, IDC_AMOUNT, EM_LIMITTEXT, 9, 0);
  SetDlgItemInt(dialog, IDC_AMOUNT, 100, TRUE);
  LoadText(IDS_READY, text, sizeof text);
  SetDlgItemTextA(dialog, IDC_RESULT, text);
}

static INT_PTR CALLBACK ConverterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      InitForm(dialog);
      /* The focus goes to the first control that takes it, the quantity. */
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          ConvertAmount(dialog);
          return TRUE;
        case IDC_QUANTITY:
          if (HIWORD(wParam) == CBN_SELCHANGE) ShowDirections(dialog);
          return TRUE;
        case IDC_CLEAR: {
          char text[64];
          SendDlgItemMessageA(dialog, IDC_HISTORY_LIST, LB_RESETCONTENT, 0, 0);
          LoadText(IDS_CLEARED, text, sizeof text);
          SetDlgItemTextA(dialog, IDC_RESULT, text);
          return TRUE;
        }
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, PSTR commandLine, int show) {
  HWND dialog;
  MSG msg;
  BOOL got;
  (void)previous;
  (void)commandLine;

  appInstance = instance;
  dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_CONVERTER), NULL, ConverterProc, 0);
  if (!dialog) return 1;
  ShowWindow(dialog, show);

  /* The dialog manager moves the focus with Tab and the arrow keys and turns Enter
     and Escape into the default button and Cancel. */
  while ((got = GetMessageA(&msg, NULL, 0, 0)) != 0) {
    if (got == -1) return 1;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (smallIcon) DestroyIcon(smallIcon);
  return (int)msg.wParam;
}
